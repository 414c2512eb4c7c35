// A context for a programming run on the test platform, batch mode by default: the interactive
// program's message boxes and its programming screens recorded, the run itself started through
// programKeyboard. The link tests put a scripted line and keyboard behind it, the device tests
// the simulated keyboard.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/messages.h"
#include "link/program_keyboard.h"
#include "link/programming_ui.h"
#include "support/scripted_ui.h"
#include "support/test_platform.h"

namespace talvo::test {

// What a programming run shows in the interactive program, one event per line of text.
class RecordingProgrammingUi final : public ProgrammingUi {
  public:
    std::vector<std::string> events;
    std::optional<int> portAnswer;  // nullopt: Cancel

    std::optional<int> choosePort(int preset, bool offerKeyboard) override {
        events.push_back("choosePort " + std::to_string(preset) + (offerKeyboard ? " kbd" : ""));
        return portAnswer;
    }
    void statusMessage(std::string_view text) override {
        events.push_back("status " + std::string(text));
    }
    void markKey(int row, int column) override {
        events.push_back("mark " + std::to_string(row) + "," + std::to_string(column));
    }
    void refreshLayout() override { events.push_back("refresh"); }
    void programModeWaitStarted() override { events.push_back("wait started"); }
    void programModeSecondsLeft(int seconds) override {
        events.push_back("seconds " + std::to_string(seconds));
    }
    void programModeRedraw(bool blink) override {
        events.push_back(blink ? "redraw on" : "redraw off");
    }
    void programModeWaitEnded() override { events.push_back("wait ended"); }

    std::vector<std::string> matching(std::string_view prefix) const {
        std::vector<std::string> r;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) r.push_back(e);
        return r;
    }
};

struct ProgrammingRun {
    explicit ProgrammingRun(bool batch = true) : t(batch) {}
    ProgrammingRun(const ProgrammingRun&) = delete;
    ProgrammingRun& operator=(const ProgrammingRun&) = delete;

    void makeInteractive() {
        t.ctx.options.batchMode = false;
        t.ctx.ui = &uiServices;
    }
    Context& ctx() { return t.ctx; }
    KeyboardSetup& setup() { return t.ctx.setup; }
    VirtualClock& clock() { return t.tp.clock; }
    // The console lines, the open one last (ended by the batch flow in a real run).
    std::vector<std::string> lines() {
        t.tp.console.finish();
        return t.tp.lines();
    }
    // Runs the setup's programming sequence; the exit code a batch error ends it with, else 0.
    int run(ProgrammingUi* ui = nullptr) {
        try {
            programKeyboard(t.ctx, ui);
            return 0;
        } catch (const ProgramExit& e) {
            return e.code;
        }
    }

    TestContext t;
    ScriptedUi uiServices;
    RecordingProgrammingUi programmingUi;
};

}  // namespace talvo::test
