// The Keyboard Configure dialog over the setup's keyboard options: keyboard type, key click,
// the two delays (as typed, three characters at most) and the national language.
#pragma once

#include <memory>

#include "core/context.h"
#include "tui/data_record.h"
#include "tui/dialog.h"

namespace talvo {

class TalvoApplication;

// The dialog, unexecuted: "Keyboard Configure", 62 x 20, centred, help context 1210; the focus
// on the keyboard-type buttons.
std::unique_ptr<tui::Dialog> buildKeyboardConfigDialog();

// The dialog's data record, in the order of its controls: type, key click, macro play delay,
// key delay time, language.
tui::DataRecord keyboardOptionsRecord(const KeyboardOptions& options);
void storeKeyboardOptionsRecord(const tui::DataRecord& record, KeyboardOptions& options);

// Runs the dialog over the setup's keyboard options. On OK the values are written back, keypad
// mode follows the type and the status-line title is rebuilt; Cancel and Esc change nothing.
// True when the values were written back.
bool configureKeyboard(TalvoApplication& app, Context& ctx);

}  // namespace talvo
