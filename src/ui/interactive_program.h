// The interactive program as the start-up runs it: the application on a terminal, the message
// boxes and dialogs the loader and the import show, the event loop.
#pragma once

#include <functional>
#include <memory>

#include "core/startup.h"
#include "editor/pc_key_reader.h"
#include "platform/shift_state.h"
#include "tui/terminal.h"
#include "tui/terminal_keyboard.h"
#include "ui/talvo_application.h"
#include "ui/tui_ui_services.h"

namespace talvo {

// The keyboard-interface backend over the keyboard of the terminal (TALVO_KBD); null: the
// terminal's keyboard is the PC keyboard.
using PcKeyboardBackend = std::function<std::unique_ptr<PcKeyboard>(PcKeyboard& terminalKeys)>;

// Where the program's PC keyboard service reads: the one the context already has (a test's
// scripted keyboard; where it has none, the terminal's), or the terminal's own input.
enum class PcKeyboardFrom { context, terminal };

class InteractiveProgram final : public InteractiveApplication {
  public:
    // On a terminal the caller keeps alive. From the terminal, the PC keyboard service of the
    // context reads the same terminal input as the framework, with the shift state of `console`
    // (the Linux console, may be null), under the `backend` when there is one.
    InteractiveProgram(Context& ctx, tui::Terminal& terminal, PcKeyboardFrom keyboard,
                       PcKeyboardBackend backend = nullptr, ShiftStateSource* console = nullptr);
    ~InteractiveProgram() override;

    UiServices& ui() override { return ui_; }
    void refreshStatusLine() override { app_.updateStatusTitle(); }
    void run() override;
    void restoreStatusLine() override { app_.restoreStatusTitle(); }

    TalvoApplication& application() { return app_; }

  private:
    // The reader of the PC keyboard service, which reads the terminal where `keyboard` says so
    // or the context has none.
    std::unique_ptr<KeyReader> readKeyboard(tui::Terminal& terminal, PcKeyboardFrom keyboard,
                                            PcKeyboardBackend backend, ShiftStateSource* console);

    Context& ctx_;
    // The keyboard and its reader outlive the application, whose windows may hold the reader
    // until they close.
    std::unique_ptr<tui::TerminalKeyboard> keyboard_;
    std::unique_ptr<PcKeyboard> backend_;
    PcKeyboard* previousKeyboard_ = nullptr;
    std::unique_ptr<KeyReader> keyReader_;  // reads the keyboard of the context
    TalvoApplication app_;
    TuiUiServices ui_;
};

// The interactive program on the process's terminal; nullptr (after saying why on standard
// error) when standard input and output are not a terminal.
std::unique_ptr<InteractiveApplication> makeTerminalProgram(Context& ctx,
                                                            PcKeyboardBackend backend);

}  // namespace talvo
