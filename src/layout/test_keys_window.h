// The "Test Keys" window: a log in which the name of every key pressed is printed, so that the
// user can check what each key of a programmed keyboard sends. Moving the window clears the
// log (the next name goes where it would have gone); a resize of the terminal or a window that
// covered it leaves it as it is. While it is open the key
// capture also reports lone Shift, Ctrl and Alt presses and the lock keys, and the commands of
// the menus and hot keys stay disabled, so that F1, F2, F3, F10, Alt-X and Esc are logged
// instead of acted on. Alt-F3 or the close icon closes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/context.h"
#include "editor/key_reader.h"
#include "layout/shell_menu.h"
#include "layout/test_keys_log.h"
#include "tui/command_set.h"
#include "tui/view.h"
#include "tui/window.h"

namespace talvo {

class TestKeysView : public tui::View {
  public:
    // `reader` is held in raw key capture while the view exists.
    TestKeysView(const tui::Rect& bounds, Context& ctx, ShellMenu& menu, KeyReader& reader);
    ~TestKeysView() override;

    void draw() override;
    void handleEvent(tui::Event& event) override;
    // Blanks the log, keeping the place of the next name; the next draw shows it.
    void clearLog();

    // Where the next name goes (1-based).
    int line() const { return log_.line(); }
    int column() const { return log_.column(); }

  private:
    Context& ctx_;
    ShellMenu& menu_;
    TestKeysLog log_;           // what has been printed, drawn again by every draw
    std::string pending_;       // the name the next draw prints
    std::string previousName_;  // the last name handled
    tui::CommandSet savedCommands_;
    bool savedFileMark_ = false;
    bool savedKeyboardMark_ = false;
    bool savedMsrMark_ = false;
    bool layoutWindowWasOpen_ = false;
    std::optional<RawKeyCapture> capture_;  // let go first when the view goes
};

class TestKeysWindow : public tui::Window {
  public:
    TestKeysWindow(Context& ctx, ShellMenu& menu, KeyReader& reader);

    TestKeysView* view() const { return view_; }
    // A move clears the log.
    void changeBounds(const tui::Rect& bounds) override;

  private:
    TestKeysView* view_ = nullptr;
};

}  // namespace talvo
