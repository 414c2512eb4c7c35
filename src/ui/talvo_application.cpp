/*
 * Runs the interactive shell: it turns events into commands, and commands into dialogs, file
 * operations and windows. getEvent() fetches an event and serves help on the spot; handleEvent()
 * lets the views have it first, then treats what is left as a desktop key or passes it to
 * runCommand(). Operations that replace the setup or leave the program first go through
 * settleChanges(), and changes made here are wrapped in editing_ so that they can be undone.
 * Follow-up work such as opening the layout window or quitting is posted as a new command, and
 * idle() refreshes the recovery file between events.
 */
#include "ui/talvo_application.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "core/commands.h"
#include "core/last_file.h"
#include "core/messages.h"
#include "core/setup_load_save.h"
#include "core/strings.h"
#include "editor/key_reader.h"
#include "layout/layout_window.h"
#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/pc_keyboard.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/static_text.h"
#include "ui/status_title.h"

namespace talvo {

using tui::Event;

// The callback only runs on a later undo, when the object is complete. recovery_ is declared after
// editing_, to which it holds a reference, so it is built later and destroyed earlier.
TalvoApplication::TalvoApplication(tui::Terminal& terminal, Context& ctx, KeyReader& keyReader)
    : tui::Application(terminal),
      ctx_(ctx),
      keyReader_(keyReader),
      // An undone keyboard type shows in the title.
      editing_(ctx, [this] { updateStatusTitle(); }) {}

// The base class destructor runs after this class's members are gone, so windows that work with
// editing_ and menu_ have to be removed here.
TalvoApplication::~TalvoApplication() {
    if (desktop()) {
        // The windows are collected first because remove() changes the list of children that the
        // loop walks.
        std::vector<tui::View*> windows;
        for (tui::View* v : desktop()->children()) {
            if (dynamic_cast<tui::Window*>(v)) windows.push_back(v);
        }
        for (tui::View* w : windows)
            desktop()->remove(w).reset();
    }
    // Drops the pointers into the menu bar, which is destroyed later with the base class.
    menu_ = ShellMenu{};
}

std::unique_ptr<tui::MenuBar> TalvoApplication::initMenuBar(const tui::Rect& bounds) {
    using tui::menuItem;
    using tui::menuLine;
    using tui::subMenu;
    tui::Rect r = bounds;
    r.b.y = r.a.y + 1;
    tui::Menu file{{
        menuItem("~N~ew", cmdNew, 0, hcFileNew),
        menuItem("~O~pen...", cmdOpen, kbF3, hcFileOpen, "F3"),
        menuItem("~S~ave", cmdSave, kbF2, hcFileSave, "F2"),
        menuItem("S~a~ve as...", cmdSaveAs, 0, hcFileSaveAs),
        menuLine(),
        menuItem("~C~hange dir...", cmdChangeDir, 0, hcFileChangeDir),
        menuItem("~D~OS shell", cmdDosShell, 0, hcFileDosShell),
        menuItem("E~x~it", cmdExit, kbAltX, hcFileExit, "Alt+X"),
    }};
    tui::Menu keyboard{{
        menuItem("~C~onfigure      F6", cmdConfigureKeyboard, kbF6, hcKeyboardConfigure),
        menuLine(),
        menuItem("~D~efine layout  F8", cmdDefineLayout, kbF8, hcDefineLayout),
    }};
    tui::Menu msr{{menuItem("~C~onfigure   F4", cmdConfigureMsr, kbF4, hcMsrConfigure)}};
    tui::Menu bar{{
        menuItem("~\xF0~", cmdAbout, 0, hcAbout),
        subMenu("~F~ile", hcFileMenu, std::move(file)),
        subMenu("~K~eyboard", hcKeyboardMenu, std::move(keyboard)),
        subMenu("~M~SR-reader", hcMsrMenu, std::move(msr)),
        menuItem("~T~est-window", cmdTestWindow, kbF7, hcTestWindow),
        menuItem("~P~rogram-kbd", cmdProgramKeyboard, kbF10, hcProgramKeyboard),
        menuItem("F1-~H~elp", tui::cmdHelp, kbF1, tui::hcNoContext),
    }};
    auto menuBar = std::make_unique<tui::MenuBar>(r, std::move(bar));
    // These pointers are taken from the finished bar, not from the local menus, whose contents
    // have been moved away. They hold as long as the bar does.
    menu_.bar = menuBar.get();
    menu_.fileItem = menuBar->items().findByHotLetter('F');
    menu_.keyboardItem = menuBar->items().findByHotLetter('K');
    menu_.msrItem = menuBar->items().findByHotLetter('M');
    return menuBar;
}

std::unique_ptr<tui::StatusLine> TalvoApplication::initStatusLine(const tui::Rect& bounds) {
    tui::Rect r = bounds;
    r.a.y = r.b.y - 1;
    // The text is kept so that restoreStatusTitle() can put it back after any number of updates.
    builtTitle_ = statusTitleText(ctx_.setup.setupFileName, ctx_.setup.options.keyboardType);
    // The title must stay the first item, since updateStatusTitle() and restoreStatusTitle()
    // address it by index 0. The items with empty text show nothing and only bind their keys: F5
    // programs the keyboard just as F10 does.
    tui::StatusDef def{0,
                       0xFFFF,
                       {
                           {builtTitle_, 0, 0},
                           {"", kbF1, tui::cmdHelp},
                           {"", kbF5, cmdProgramKeyboard},
                           {"~F10~-Program Kbd", kbF10, cmdProgramKeyboard},
                           {"~Alt-F3~ Close", kbAltF3, tui::cmdClose},
                       }};
    return std::make_unique<tui::StatusLine>(r, std::vector<tui::StatusDef>{def});
}

void TalvoApplication::updateStatusTitle() {
    if (statusLine()) {
        statusLine()->setItemText(
            0, statusTitleText(ctx_.setup.setupFileName, ctx_.setup.options.keyboardType));
    }
}

void TalvoApplication::restoreStatusTitle() {
    if (statusLine()) statusLine()->setItemText(0, builtTitle_);
}

// Searches the desktop on every call instead of keeping a pointer, so a window that has been
// closed cannot leave a stale one behind.
LayoutWindow* TalvoApplication::layoutWindow() const {
    if (!desktop()) return nullptr;
    for (tui::View* v : desktop()->children()) {
        if (auto* w = dynamic_cast<LayoutWindow*>(v)) return w;
    }
    return nullptr;
}

bool TalvoApplication::capturing() const {
    return keyReader_.rawKeyCapture();
}

// During a raw key capture the framework must leave the keys queued, or it would take them from
// the key reader. The wait is the shorter of the two: with eventWaitMs at 50 and a reader that
// asks for 10, the fetch waits 10 ms. The reader is asked only when the fetch brought nothing, so
// a waiting event is not overwritten.
void TalvoApplication::getEvent(Event& event) {
    if (capturing()) {
        // The key reader takes the keyboard's input, the framework the rest; the fetch sleeps
        // on the terminal, looking again as often as the reader asks.
        fetchEvent(event, std::min(eventWaitMs, keyReader_.captureLookMs()), Keys::leftQueued);
        if (event.what == tui::evNothing && keyReader_.captureKeyEvent(event)) {
            // A keystroke typed while a modifier was held (Alt-F3) meets the status line's keys
            // as every keystroke does.
            if (statusLine()) statusLine()->handleEvent(event);
        }
    } else {
        tui::Application::getEvent(event);
    }
    helpRequest(event);
    // Right and middle buttons, and left and right together, do nothing anywhere.
    if (event.what == tui::evMouseDown && event.mouse.buttons != tui::kMouseLeft) {
        // Turning the event into evNothing here keeps the click from every view, whatever window
        // is open.
        event.what = tui::evNothing;
    }
}

// Help is handled as the event is fetched, before a view sees it. While keys are captured, or help
// is already being opened, the command is left in the event untouched, so help is not opened
// inside itself.
void TalvoApplication::helpRequest(Event& event) {
    if (event.what != tui::evCommand || event.message.command != tui::cmdHelp) return;
    if (capturing() || helpInUse_) return;
    helpInUse_ = true;
    const std::uint16_t context = getHelpCtx();
    if (dialogs.help) dialogs.help(context);
    clearEvent(event);
    helpInUse_ = false;
}

void TalvoApplication::handleEvent(Event& event) {
    // Noted beforehand, because a view that takes the command leaves evNothing in the event and
    // its command can no longer be read.
    const bool layoutAsked =
        event.what == tui::evCommand && event.message.command == cmdDefineLayout;
    tui::Application::handleEvent(event);
    // The notice of a setup just begun follows its layout window, also where a window took the
    // command.
    if (layoutAsked && event.what == tui::evNothing) showRecoveryNotice();
    if (event.what == tui::evKeyDown) {
        if (desktopKey(event.keyDown)) clearEvent(event);
        return;
    }
    if (event.what != tui::evCommand) return;
    // Whatever command is left ends here: runCommand() ignores those it does not know, and the
    // event is cleared all the same.
    runCommand(event.message.command);
    clearEvent(event);
}

bool TalvoApplication::desktopKey(const tui::KeyData& key) {
    if (key.keyCode == kbAltF3) {
        // Posted as a command rather than carried out, so that the window with the focus receives
        // it in the next round and closes itself.
        putEvent(Event::command(tui::cmdClose));
        return true;
    }
    if (key.keyCode != kbCtrlZ && key.keyCode != kbCtrlY) return false;
    // On the desktop (the layout window takes these keys itself): the options and the stripe
    // reader's settings come back as well as keys.
    const bool shifted = (key.shiftState & (kShiftLeft | kShiftRight)) != 0;
    // Ctrl-Y and Shift-Ctrl-Z redo, Ctrl-Z alone undoes. The key counts as used even when the
    // history has nothing to give.
    if (key.keyCode == kbCtrlY || shifted)
        editing_.redo();
    else
        editing_.undo();
    return true;
}

void TalvoApplication::runCommand(std::uint16_t command) {
    switch (command) {
        case cmdNew:
            fileNew();
            break;
        case cmdOpen:
            fileOpen();
            break;
        case cmdSave:
            // Only a successful save marks the changes as saved; after a failed one Exit, New and
            // Open still ask.
            if (saveSetup(ctx_, WithDialog::no)) editing_.saved();
            break;
        case cmdSaveAs:
            fileSaveAs();
            break;
        case cmdChangeDir:
            openDialog(dialogs.changeDirectory);
            break;
        case cmdDosShell:
            dosShell();
            break;
        case cmdExit:
            confirmExit();
            break;
        case cmdDefineLayout:
            // The command is disabled while a layout window exists: no second one opens.
            if (commandEnabled(cmdDefineLayout)) defineLayout();
            showRecoveryNotice();
            break;
        case cmdAbout:
            openDialog(dialogs.about);
            break;
        case cmdConfigureKeyboard:
            // The dialog's OK is one change.
            configure(dialogs.configureKeyboard);
            break;
        case cmdConfigureMsr:
            // One change, with the key fields it wrote on Enter or Tab: also when the dialog
            // is cancelled after such a field.
            configure(dialogs.configureMsr);
            break;
        case cmdProgramKeyboard:
            programKeyboard();
            break;
        case cmdTestWindow:
            openDialog(dialogs.testWindow);
            break;
        default:
            break;
    }
}

void TalvoApplication::openDialog(const std::function<void()>& dialog) {
    if (dialog) dialog();
}

// The question comes first, while the old setup and its name are still there to be saved. The name
// is set before it is remembered and shown in the title. Unlike Open, New asks for no recovery
// notice.
void TalvoApplication::fileNew() {
    if (!settleChanges()) return;
    ctx_.setup.newSetup();
    editing_.newSetup();
    ctx_.setup.setupFileName = kNewSetupName;
    rememberSetupFileName(ctx_);
    updateStatusTitle();
    putEvent(Event::command(cmdDefineLayout));
    showNewSetup();
}

void TalvoApplication::fileOpen() {
    if (!settleChanges()) return;
    const LoadOutcome loaded = loadSetup(ctx_, WithDialog::yes);
    // Loaded, or begun anew under a name that has no file: another setup. A cancelled or
    // failed Open leaves the setup, and its history, as they were.
    if (loaded == LoadOutcome::loaded) {
        editing_.newSetup();
        noticeRecoveryFile();
    }
    // Done on every outcome, so that the remembered name and the title agree with the setup's name
    // even after a cancelled or failed Open.
    rememberSetupFileName(ctx_);
    updateStatusTitle();
    if (loaded == LoadOutcome::loaded) putEvent(Event::command(cmdDefineLayout));
    showNewSetup();
}

void TalvoApplication::fileSaveAs() {
    if (saveSetup(ctx_, WithDialog::yes)) editing_.saved();
    // Also done when the save failed or was cancelled, so the title follows whatever name the
    // setup now has.
    rememberSetupFileName(ctx_);
    updateStatusTitle();
}

// The menu is redrawn after each switch so that the item shows its state. The dialog runs inside
// change(), which makes all that it alters one undo step.
void TalvoApplication::configure(const std::function<void()>& dialog) {
    disableCommand(cmdProgramKeyboard);
    menu_.redraw();
    editing_.change(0, [&] { openDialog(dialog); });
    enableCommand(cmdProgramKeyboard);
    menu_.redraw();
}

void TalvoApplication::programKeyboard() {
    // The whole setup is copied before the run, because the run rewrites the key codes in place
    // and codesRefreshed() needs the state from before it.
    const KeyboardSetup before = ctx_.setup;
    openDialog(dialogs.programKeyboard);
    editing_.codesRefreshed(before);
}

void TalvoApplication::defineLayout() {
    // A keyboard type without key shapes must not enter the layout with shapes left over from
    // another type. A single key with a nonzero shape is enough to ask; any answer but Yes, or no
    // user interface to ask through, leaves the setup as it is and opens nothing.
    if (!keyboardTypeTraits(ctx_.setup.options.keyboardType).keyShapes) {
        bool shapes = false;
        for (const KeyEntry& k : ctx_.setup.grid)
            shapes = shapes || k.shape != 0;
        if (shapes) {
            if (!ctx_.ui ||
                ctx_.ui->messageBox(
                    "Found Key Shape definitions !!\r\rClear shapes & enter layout ?",
                    MessageKind::confirmation, kButtonYes | kButtonCancel) != Answer::yes) {
                return;
            }
            // Clearing goes through the history as one change, so one undo brings all the shapes
            // back.
            editing_.change(0, [this] {
                for (KeyEntry& k : ctx_.setup.grid)
                    k.shape = 0;
            });
            beep(ctx_, 2000, 200);
            ctx_.ui->messageBox("Key Shape definitions cleared!!\r\rUse different name for setup.",
                                MessageKind::information, kButtonOK);
        }
    }
    openLayoutWindow();
}

// Without a user interface nothing can be asked, and the command goes on. No does not call
// saved(), so if the Open that follows is cancelled, the changes still count as unsaved. Yes with
// a failed save stops the command, since going on would lose them.
bool TalvoApplication::settleChanges() {
    if (!editing_.unsaved() || !ctx_.ui) return true;
    const Answer answer =
        ctx_.ui->messageBox("Save changes to " + justFileName(ctx_.setup.setupFileName) + "?",
                            MessageKind::confirmation, kButtonYes | kButtonNo | kButtonCancel);
    if (answer == Answer::no) return true;
    if (answer != Answer::yes || !saveSetup(ctx_, WithDialog::no)) return false;
    editing_.saved();
    return true;
}

void TalvoApplication::confirmExit() {
    if (!ctx_.ui) return;
    // With changes the save question is the one confirmation: its No leaves without saving,
    // its Yes saves first, Cancel stays. Without, the quit question as ever.
    const bool quit =
        editing_.unsaved()
            ? settleChanges()
            : ctx_.ui->messageBox("    Quit ? Are you sure ?", MessageKind::information,
                                  kButtonYes | kButtonCancel) == Answer::yes;
    // Posted, so the current command finishes before the event loop meets the quit.
    if (quit) putEvent(Event::command(tui::cmdQuit));
}

void TalvoApplication::showNewSetup() {
    if (!ctx_.layoutWindowOpen) return;
    if (LayoutWindow* w = layoutWindow()) w->view()->drawView();
}

void TalvoApplication::showRecoveryNotice() {
    // The flag is taken and cleared in one step: handleEvent() and runCommand() can both come here
    // for the same setup, and the notice appears once.
    if (!std::exchange(recoveryNoticeDue_, false) || !ctx_.ui) return;
    const std::string text = recovery_.notice();
    if (text.empty()) return;
    // Wide enough for the kbdtool line, centred on the desktop.
    const tui::Point room = desktop() ? desktop()->size() : size();
    int longest = 0;
    std::size_t from = 0;
    // Finds the longest line between carriage returns. For "AB\rCDE" the first round gives 2 and
    // moves to position 3, the second gives 3 and moves to 7, past the size of 6, which ends the
    // loop.
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find('\r', from), text.size());
        longest = std::max(longest, static_cast<int>(end - from));
        from = end + 1;
    }
    // A longest line of 50 gives width 56 and a text width of 51, so it is not wrapped; on 80
    // columns x is 12. A longest line of 20 is widened to 40. Lines are counted after wrapping, so
    // the height is right when the desktop limits the width.
    const int width = std::clamp(longest + 6, 40, room.x);
    const int lines = static_cast<int>(tui::layoutText(text, width - 5).size());
    const int height = std::min(lines + 6, room.y);
    const int x = (room.x - width) / 2;
    const int y = (room.y - height) / 2;
    ctx_.ui->messageBoxRect(ScreenRect{x, y, x + width, y + height}, text, MessageKind::information,
                            kButtonOK);
}

// The desktop takes over the window. Both the menu command and a confirmed clearing of shapes
// arrive here.
void TalvoApplication::openLayoutWindow() {
    auto window = std::make_unique<LayoutWindow>(ctx_, layoutServices());
    window->helpCtx = hcDefineLayout;
    window->options |= tui::ofCentered;
    insertWindow(std::move(window));
}

void TalvoApplication::idle() {
    tui::Application::idle();
    // Before the program sleeps, where a signal most likely finds it.
    recovery_.update();
    // Tile and Cascade make sense only with a window that is both tileable and visible. This is
    // worked out anew at each idle, so opening, closing or hiding a window needs no notification.
    bool tileable = false;
    if (desktop()) {
        for (tui::View* v : desktop()->children()) {
            tileable = tileable || ((v->options & tui::ofTileable) && v->getState(tui::sfVisible));
        }
    }
    const tui::CommandSet tiling{tui::cmdTile, tui::cmdCascade};
    if (tileable) {
        enableCommands(tiling);
    } else {
        disableCommands(tiling);
    }
}

void TalvoApplication::outOfMemory() {
    if (ctx_.ui) {
        ctx_.ui->messageBox("Not enough memory available to complete operation.",
                            MessageKind::error, kButtonOK);
    }
}

void TalvoApplication::writeShellMsg() {
    // Ended by a line end: a POSIX shell starts its prompt where the cursor is.
    ctx_.console().writeLine("Type exit to return to TALVO...");
    ctx_.console().finish();  // out before the interpreter starts
}

void TalvoApplication::dosShell() {
    // With no interpreter, shell() is still called and its action does nothing.
    CommandInterpreter* interpreter = ctx_.platform.shell;
    // A shell that cannot be started is not reported: the program simply comes back.
    shell([&] {
        if (interpreter) (void)interpreter->runShell();
    });
}

}  // namespace talvo
