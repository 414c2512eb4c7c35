// A layout window on the virtual terminal: the application, the setup it edits, and the view's
// cells by view-local position.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/layout_window.h"
#include "layout/scripted_keys.h"
#include "layout/setup_editing.h"
#include "platform/key_codes.h"
#include "support/test_platform.h"
#include "tui/application.h"
#include "tui/virtual_terminal.h"

namespace talvo::test {

// Records the commands that reach the application.
class RecordingApp : public tui::Application {
  public:
    using tui::Application::Application;
    std::vector<std::uint16_t> commands;
    void handleEvent(tui::Event& e) override {
        tui::Application::handleEvent(e);
        if (e.what == tui::evCommand) {
            commands.push_back(e.message.command);
            clearEvent(e);
        }
    }
};

struct LayoutFixture : ::testing::Test {
    TestContext t{false};
    tui::VirtualTerminal vt{t.tp.clock};
    RecordingApp app{vt};
    ShellMenu menu;
    ScriptedKeys keys;            // what the key definition editor reads
    SetupEditing editing{t.ctx};  // where the view records its changes
    LayoutWindow* window = nullptr;

    LayoutFixture() { app.init(); }
    ~LayoutFixture() override {
        if (window) app.desktop()->remove(window).reset();
    }

    KeyboardSetup& setup() { return t.ctx.setup; }
    void open() {
        auto w = std::make_unique<LayoutWindow>(t.ctx, LayoutServices{keys, editing, menu});
        w->options |= tui::ofCentered;
        window = static_cast<LayoutWindow*>(app.insertWindow(std::move(w)));
        app.flushScreen();
    }
    LayoutView& view() { return *window->view(); }
    tui::Point screen(int x, int y) { return view().makeGlobal({x, y}); }
    tui::Cell cell(int x, int y) {
        app.flushScreen();
        const tui::Point p = screen(x, y);
        return vt.cells().at(p.x, p.y);
    }
    std::uint8_t ch(int x, int y) { return cell(x, y).ch; }
    tui::Attr attr(int x, int y) { return cell(x, y).attr; }
    std::string text(int x, int y, int width) {
        app.flushScreen();
        const tui::Point p = screen(x, y);
        return vt.text(p.x, p.y, width);
    }
    bool commandEnabledNow(std::uint16_t command) { return app.commandEnabled(command); }
    // Delivers a key the way the event loop does, and posted commands after it.
    void press(std::uint16_t key) {
        tui::Event e = tui::Event::key(key);
        app.handleEvent(e);
        drainPosted();
    }
    void drainPosted() {
        app.eventWaitMs = 0;  // the posted events only: no sleeping for input
        tui::Event e;
        for (;;) {
            app.getEvent(e);
            if (e.what == tui::evNothing) break;
            app.handleEvent(e);
        }
        app.eventWaitMs = tui::kWaitForever;
        app.flushScreen();
    }
};

}  // namespace talvo::test
