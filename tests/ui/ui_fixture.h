// The interactive program on the virtual terminal, started the way talvo starts it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/setup_file.h"
#include "core/startup.h"
#include "platform/command_interpreter.h"
#include "platform/key_codes.h"
#include "support/screen_text.h"
#include "support/test_platform.h"
#include "tui/virtual_terminal.h"
#include "ui/interactive_program.h"

namespace talvo::test {

struct UiFixture : ::testing::Test {
    TestContext t{false};
    tui::VirtualTerminal vt{t.tp.clock};
    RecordingCommandInterpreter interpreter;
    InteractiveProgram* program = nullptr;
    StartupParts parts;
    // Screens captured by `snap`, in order.
    std::vector<std::vector<std::string>> snaps;

    UiFixture() {
        writeSetup("X.KBD", KeyboardType::preh);  // the setup most tests start on
        t.ctx.platform.shell = &interpreter;
        vt.onStarved = [this] {
            std::string screen;
            for (const std::string& row : screenRows(vt))
                screen += row + "\n";
            throw std::runtime_error("the program waits for input the script does not give:\n" +
                                     screen);
        };
        parts.createApplication = [this](Context& c) { return createProgram(c); };
    }

    void writeSetup(const std::string& name, KeyboardType type,
                    void (*edit)(KeyboardSetup&) = nullptr) {
        KeyboardSetup s;
        s.newSetup();
        s.options.keyboardType = type;
        if (edit) edit(s);
        t.tp.dir.write(name, encodeSetupFile(s));
    }
    // Records the screen when the script reaches this point.
    void snap() {
        vt.action([this] {
            program->application().flushScreen();
            snaps.push_back(screenRows(vt));
        });
    }
    void quit() { vt.keys({kbAltX, kbEnter}); }
    // Quits after changes, answering No to the question whether to save them.
    void quitWithoutSaving() { vt.keys({kbAltX, 'n'}); }
    int run(std::vector<std::string> args) { return runTalvo(t.ctx, args, parts); }

    // Program keyboard counts its runs in `programRuns` instead of programming, until the
    // script reaches `stopCountingProgramRuns`; from there on it does nothing.
    int programRuns = 0;
    void countProgramRuns() {
        parts.createApplication = [this](Context& c) {
            auto p = createProgram(c);
            p->application().dialogs.programKeyboard = [this] { ++programRuns; };
            return p;
        };
    }
    void stopCountingProgramRuns() {
        vt.action([this] { program->application().dialogs.programKeyboard = nullptr; });
    }

  protected:
    // The program as talvo creates it, noted in `program`.
    std::unique_ptr<InteractiveProgram> createProgram(Context& c) {
        auto p = std::make_unique<InteractiveProgram>(c, vt, PcKeyboardFrom::context);
        program = p.get();
        return p;
    }
};

}  // namespace talvo::test
