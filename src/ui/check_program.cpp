/*
 * Leads the user through the setup's keys and keeps the report on disk in step with the results.
 * getEvent() takes keystrokes from the key reader and hands them to the KeyCheck, then lets a
 * passed deadline decide the current step, upon which judged() saves the report and redraws. Mouse
 * events stay with the views, whose commands arrive in handleEvent(). runKeyCheck() writes the
 * report once before the application exists, so an unwritable file shows before any key is
 * pressed.
 */
#include "ui/check_program.h"

#include <algorithm>

#include "core/commands.h"
#include "layout/check_report.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/file_system.h"
#include "platform/key_codes.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/status_line.h"
#include "ui/status_title.h"

namespace talvo {

CheckApplication::CheckApplication(tui::Terminal& terminal, Context& ctx, KeyReader& reader,
                                   KeyCheck& check)
    : tui::Application(terminal), ctx_(ctx), reader_(reader), check_(check), capture_(reader) {
    // initStatusLine() reads ctx_, so init() waits for this body, where the members are set and
    // the override is in reach.
    init();
    auto window = std::make_unique<CheckWindow>(ctx_.setup, check_);
    // Ownership leaves with the move below, so window_ is taken first and only observes.
    window_ = window.get();
    insertWindow(std::move(window));
}

std::unique_ptr<tui::StatusLine> CheckApplication::initStatusLine(const tui::Rect& bounds) {
    tui::Rect r = bounds;
    r.a.y = r.b.y - 1;
    // No item has a key: every key is the keyboard's, to be checked.
    tui::StatusDef def{
        0,
        0xFFFF,
        {
            {statusTitleText(ctx_.setup.setupFileName, ctx_.setup.options.keyboardType), 0, 0},
            {"Click a key to check it again", 0, 0},
        }};
    return std::make_unique<tui::StatusLine>(r, std::vector<tui::StatusDef>{def});
}

void CheckApplication::getEvent(tui::Event& event) {
    const std::uint64_t now = ctx_.clock().nowMs();
    const std::optional<std::uint64_t> due = check_.deadline();
    std::uint32_t wait = kWaitForever;
    // With 300 ms left the fetch may sleep 300 at most. A deadline already past gives 0, as the
    // unsigned subtraction would wrap round to a huge wait.
    if (due) wait = *due > now ? static_cast<std::uint32_t>(*due - now) : 0;
    // The keys are the key capture's, the rest the framework's. A keystroke that waits already
    // (a keyboard types faster than the framework fetches) is taken before any sleep.
    if (!reader_.captureKeyEvent(event)) {
        fetchEvent(event, std::min(wait, reader_.captureLookMs()), Keys::leftQueued);
        if (event.what == tui::evNothing) reader_.captureKeyEvent(event);
    }
    if (event.what == tui::evKeyDown) {
        const std::uint16_t code = event.keyDown.keyCode;
        // Emptied before anything else, so that no view acts on the key, be it Enter, Tab or a
        // shortcut.
        event = tui::Event();
        if (!check_.current()) {
            // Nothing left to press: Esc ends the check.
            if (code == kbEsc) putEvent(tui::Event::command(tui::cmdQuit));
            return;
        }
        // The clock is read again because the fetch may have slept since `now` was taken.
        check_.keystroke(code, ctx_.clock().nowMs());
        if (CheckView* v = view()) v->drawView();
    }
    // The step is noted before expire(), which may move the check on; judged() must mark the step
    // just decided, not the one after it.
    const std::optional<std::size_t> at = check_.current();
    if (at && check_.expire(ctx_.clock().nowMs())) judged(*at);
    // Right and middle buttons do nothing.
    if (event.what == tui::evMouseDown && event.mouse.buttons != tui::kMouseLeft)
        event = tui::Event();
}

// The report comes first, so that the notice it sets or clears is in place when the view redraws.
void CheckApplication::judged(std::size_t step) {
    writeReport();
    if (CheckView* v = view()) {
        v->lastJudged = step;
        v->drawView();
    }
}

void CheckApplication::writeReport() {
    const auto failed = writeCheckReport(ctx_, check_);
    if (CheckView* v = view())
        v->notice = failed ? "The report could not be written: " + *failed : std::string();
}

// Commands the base class leaves over are handled here; unknown ones return uncleared. A picked
// key needs nothing but the redraw at the end.
void CheckApplication::handleEvent(tui::Event& event) {
    tui::Application::handleEvent(event);
    if (event.what != tui::evCommand) return;
    switch (event.message.command) {
        case cmdCheckSkip:
            check_.skip();
            writeReport();
            break;
        case cmdCheckDone:
            putEvent(tui::Event::command(tui::cmdQuit));
            break;
        case cmdCheckPicked:
            break;
        default:
            return;
    }
    clearEvent(event);
    if (CheckView* v = view()) v->drawView();
}

// nullopt means that nothing failed, which includes the case where no report was asked for.
std::optional<std::string> writeCheckReport(Context& ctx, const KeyCheck& check) {
    const std::string& name = ctx.options.reportFileName.str();
    if (name.empty()) return std::nullopt;
    const WriteResult w = ctx.files().writeFile(name, checkReportCsv(check));
    if (w) return std::nullopt;
    return cp437::toUtf8(w.reason);
}

int runCheck(Context& ctx, tui::Terminal& terminal, KeyReader& reader, KeyCheck& check) {
    CheckApplication app(terminal, ctx, reader, check);
    app.run();
    return check.allPassed() ? 0 : 1;
}

bool checkReportWritten(Context& ctx, const KeyCheck& check) {
    if (const auto failed = writeCheckReport(ctx, check)) {
        ctx.console().writeLine("The report " + ctx.options.reportFileName.str() +
                                " cannot be written: " + cp437::fromUtf8(*failed));
        return false;
    }
    return true;
}

int runKeyCheck(Context& ctx, tui::Terminal& terminal, KeyReader& reader) {
    KeyCheck check(ctx.setup);
    if (!checkReportWritten(ctx, check)) return 1;
    return runCheck(ctx, terminal, reader, check);
}

}  // namespace talvo
