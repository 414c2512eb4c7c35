// The check of a programmed keyboard (talvo --check SETUP [--report FILE]): a full-screen walk
// over the setup's keys in the framework's look. Every keystroke the keyboard types (read with
// raw key capture, so that lone modifiers and keypad keys count) goes to the check, never to a
// view; the mouse picks a key to press again and presses Skip and Done. The report, when one is
// named, is written whole at the start and after every key, so that it is complete however the
// check ends (Done, a signal, a closed terminal).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/context.h"
#include "editor/key_reader.h"
#include "layout/check_window.h"
#include "layout/key_check.h"
#include "tui/application.h"
#include "ui/interactive_program.h"

namespace talvo {

class CheckApplication final : public tui::Application {
  public:
    CheckApplication(tui::Terminal& terminal, Context& ctx, KeyReader& reader, KeyCheck& check);

    std::unique_ptr<tui::StatusLine> initStatusLine(const tui::Rect& bounds) override;
    void getEvent(tui::Event& event) override;
    void handleEvent(tui::Event& event) override;

    CheckView* view() const { return window_ ? window_->view() : nullptr; }

  private:
    void judged(std::size_t step);
    void writeReport();

    Context& ctx_;
    KeyReader& reader_;
    KeyCheck& check_;
    RawKeyCapture capture_;
    CheckWindow* window_ = nullptr;
};

// Writes the check's report; the reason when it could not be written.
std::optional<std::string> writeCheckReport(Context& ctx, const KeyCheck& check);

// Writes the report as the check begins; false, after saying why on the console, when it cannot
// be written.
[[nodiscard]] bool checkReportWritten(Context& ctx, const KeyCheck& check);
// Runs `check` on a terminal, the keys read by `reader`: 0 when every key passed, 1 otherwise.
int runCheck(Context& ctx, tui::Terminal& terminal, KeyReader& reader, KeyCheck& check);

// Runs the check of the context's setup on a terminal, the keys read by `reader`: 0 when every
// key passed, 1 otherwise. A report that cannot be written at the start ends it at once with 1
// (the reason on the console).
int runKeyCheck(Context& ctx, tui::Terminal& terminal, KeyReader& reader);

// The check on the process's terminal, its keys from the terminal under the keyboard-interface
// backend when there is one; 1 (after saying why) when there is no terminal.
int runTerminalCheck(Context& ctx, PcKeyboardBackend backend);

}  // namespace talvo
