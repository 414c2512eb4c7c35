// An application on the virtual terminal with the program's kind of menu bar and status line,
// recording the commands that reach its event handler.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/key_codes.h"
#include "support/screen_text.h"
#include "tui/application.h"
#include "tui/commands.h"
#include "tui/virtual_terminal.h"

namespace talvo::tui::test {

// Command numbers shared by the menu bar and status line below, so a test can compare what was
// recorded with a name.
inline constexpr std::uint16_t cmdOpenFile = 31;
inline constexpr std::uint16_t cmdSaveFile = 32;
inline constexpr std::uint16_t cmdExitApp = 100;
inline constexpr std::uint16_t cmdProgram = 107;
inline constexpr std::uint16_t cmdTest = 111;

// Builds its own menu bar and status line, and keeps a log of the commands that Application leaves
// unhandled.
class TestApp : public Application {
  public:
    using Application::Application;
    // In order of arrival, repeats included. Nothing here empties it, so entries add up over a
    // test.
    std::vector<std::uint16_t> commands;

    std::unique_ptr<MenuBar> initMenuBar(const Rect& r) override {
        Menu m;
        m.items.push_back(menuItem("~\xF0~", 102, 0, 1000));
        m.items.push_back(
            subMenu("~F~ile", 1100,
                    Menu{{menuItem("~N~ew", 30, 0, 0xFF01),
                          menuItem("~O~pen...", cmdOpenFile, kbF3, 0xFF02, "F3"),
                          menuItem("~S~ave", cmdSaveFile, kbF2, 0xFF03, "F2"), menuLine(),
                          menuItem("E~x~it", cmdExitApp, kbAltX, 0xFF08, "Alt+X")}}));
        m.items.push_back(
            subMenu("~K~eyboard", 1200, Menu{{menuItem("~C~onfigure      F6", 103, kbF6, 1210)}}));
        m.items.push_back(menuItem("~T~est-window", cmdTest, kbF7, 1400));
        return std::make_unique<MenuBar>(r, std::move(m));
    }
    // One definition spans 0 to 0xFFFF, so the same items serve that whole range. The first item
    // has key 0 and command 0: it is only text.
    std::unique_ptr<StatusLine> initStatusLine(const Rect& r) override {
        return std::make_unique<StatusLine>(
            r, std::vector<StatusDef>{{0,
                                       0xFFFF,
                                       {{"TALVO ~NONAME.KBD~", 0, 0},
                                        {"", kbF1, cmdHelp},
                                        {"~F10~-Program Kbd", kbF10, cmdProgram},
                                        {"~Alt-F3~ Close", kbAltF3, cmdClose}}}});
    }
    // The base class goes first, so only an event that is still evCommand afterwards is logged.
    // Clearing it marks it as handled.
    void handleEvent(Event& e) override {
        Application::handleEvent(e);
        if (e.what == evCommand) {
            commands.push_back(e.message.command);
            clearEvent(e);
        }
    }
};

// Members are built in the order declared, and each refers to the one before: keep clock, term,
// app in that order.
struct TuiTest : ::testing::Test {
    VirtualClock clock;
    VirtualTerminal term{clock};
    TestApp app{term};
    // Called once app is complete, so virtual calls reach TestApp's overrides.
    TuiTest() { app.init(); }

    // Runs the application until the script has sent Alt-X's quit.
    void runUntilQuit() {
        // Queue the test's input before calling this. It posts cmdQuit directly, not cmdExitApp
        // from the menu.
        term.action([this] { app.putEvent(Event::command(cmdQuit)); });
        app.run();
    }
    std::string row(int y) const { return term.text(y); }
};

}  // namespace talvo::tui::test
