// The interactive program: menu bar, status line with the setup's title, desktop, and every
// command of the menus, the status line and the hot keys. It keeps the user's changes to the
// setup (the undo history, which Ctrl-Z and Ctrl-Y walk from the desktop too, and the key last
// copied), asks to save them before Exit, New and Open would lose them, and keeps them ready for
// the recovery file that a signal or a hang-up ending the program writes.
#pragma once

#include <functional>
#include <memory>

#include "core/context.h"
#include "editor/key_reader.h"
#include "layout/layout_services.h"
#include "layout/setup_editing.h"
#include "layout/shell_menu.h"
#include "tui/application.h"
#include "ui/setup_recovery.h"

namespace talvo {

class LayoutWindow;

// The dialogs and windows the shell opens, supplied by the parts that build them.
struct ShellDialogs {
    std::function<void()> about;              // the About box
    std::function<void()> changeDirectory;    // the change-directory dialog
    std::function<void(std::uint16_t)> help;  // the help window on a context
    std::function<void()> configureKeyboard;  // the Keyboard Configure dialog
    std::function<void()> configureMsr;       // the MSR Configure dialog
    std::function<void()> programKeyboard;    // programming from the menu
    std::function<void()> testWindow;         // the test window
};

class TalvoApplication : public tui::Application {
  public:
    // `keyReader` is the one reader of the keyboard for key capture: the layout window's key
    // definition editors read their keys from it, and while it holds a raw key capture the
    // event fetch takes the keyboard's input through it.
    TalvoApplication(tui::Terminal& terminal, Context& ctx, KeyReader& keyReader);
    // Closes the desktop's windows while the menu bar they restore still exists.
    ~TalvoApplication() override;

    std::unique_ptr<tui::MenuBar> initMenuBar(const tui::Rect& bounds) override;
    std::unique_ptr<tui::StatusLine> initStatusLine(const tui::Rect& bounds) override;
    void getEvent(tui::Event& event) override;
    void handleEvent(tui::Event& event) override;
    void idle() override;
    void outOfMemory() override;
    void writeShellMsg() override;

    // Rebuilds the status-line title from the setup file name and the keyboard type.
    void updateStatusTitle();
    // Puts the status line's own first item text back (before the application goes).
    void restoreStatusTitle();
    ShellMenu& shellMenu() { return menu_; }
    ShellDialogs dialogs;
    KeyReader& keyReader() { return keyReader_; }
    // What a layout window on this application works with.
    LayoutServices layoutServices() { return {keyReader_, editing_, menu_}; }
    // The layout window while it is open.
    LayoutWindow* layoutWindow() const;
    // The user's changes to the setup.
    SetupEditing& editing() { return editing_; }
    // A setup was begun (the start, an Open): once its layout window is asked for, say so when
    // its recovery file exists.
    void noticeRecoveryFile() { recoveryNoticeDue_ = true; }

  private:
    // Alt-F3, and Ctrl-Z and Ctrl-Y on the desktop; true when the key was one of them.
    bool desktopKey(const tui::KeyData& key);
    // One command of the menus, the status line or the hot keys.
    void runCommand(std::uint16_t command);
    // Opens a dialog or window of `dialogs`, where the program supplies it.
    static void openDialog(const std::function<void()>& dialog);
    void fileNew();
    void fileOpen();
    void fileSaveAs();
    // A configuration dialog: Program keyboard waits while it is open, and what it changes is
    // one step of the undo history.
    void configure(const std::function<void()>& dialog);
    // A programming run, which refreshes the keys' codes from their definitions.
    void programKeyboard();
    void defineLayout();
    void openLayoutWindow();
    // Another setup (New, Open): an open layout window shows it at once, since the Define
    // layout command posted for it does not reach the application while the window has the
    // focus.
    void showNewSetup();
    void helpRequest(tui::Event& event);
    bool capturing() const;
    void dosShell();
    // With changes not saved, asks "Save changes to X.KBD?": Yes saves, No goes on without,
    // Cancel stays. True when the command may go on (nothing to save, No, or saved).
    bool settleChanges();
    void confirmExit();
    void showRecoveryNotice();

    Context& ctx_;
    KeyReader& keyReader_;
    ShellMenu menu_;
    SetupEditing editing_;
    // The changes not saved, ready for a signal or a hang-up that ends the program.
    SetupRecovery recovery_{ctx_, editing_};
    bool recoveryNoticeDue_ = false;
    bool helpInUse_ = false;
    std::string builtTitle_;  // the first status item's text as the status line was built
};

}  // namespace talvo
