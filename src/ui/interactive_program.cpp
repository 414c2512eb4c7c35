/*
 * Joins the application to its keyboard, dialogs and message boxes, and runs it. The constructor
 * first settles which keyboard the context offers, then builds the application on a reader of it,
 * and last fills in the callbacks through which the application opens its dialogs. run() draws the
 * first screen and enters the event loop. The destructor gives the context its former keyboard
 * back.
 */
#include "ui/interactive_program.h"

#include "core/commands.h"
#include "layout/test_keys_window.h"
#include "platform/clock.h"
#include "tui/change_dir_dialog.h"
#include "tui/dialog.h"
#include "tui/file_dialog.h"
#include "ui/about_box.h"
#include "ui/help_request.h"
#include "ui/keyboard_config_dialog.h"
#include "ui/msr_config_dialog.h"
#include "ui/program_from_menu.h"

namespace talvo {

// readKeyboard() fills keyboard_, backend_ and previousKeyboard_ while the members are still being
// initialised. That works only because these three are declared before keyReader_; declared later,
// their own initialisation would wipe out what it stored.
InteractiveProgram::InteractiveProgram(Context& ctx, tui::Terminal& terminal,
                                       PcKeyboardFrom keyboard, PcKeyboardBackend backend,
                                       ShiftStateSource* console)
    : ctx_(ctx),
      keyReader_(readKeyboard(terminal, keyboard, std::move(backend), console)),
      app_(terminal, ctx, *keyReader_) {
    app_.init();
    app_.dialogs.about = [this] {
        auto box = makeAboutBox();
        app_.executeDialog(*box);
    };
    app_.dialogs.changeDirectory = [this] { tui::changeDirDialog(ctx_.files()); };
    app_.dialogs.help = [this](std::uint16_t context) { showHelp(ctx_, context); };
    app_.dialogs.configureKeyboard = [this] { configureKeyboard(app_, ctx_); };
    app_.dialogs.configureMsr = [this] { configureMsr(ctx_, app_, *keyReader_); };
    app_.dialogs.programKeyboard = [this] { programFromMenu(app_, ctx_); };
    // Unlike the About box, which is executed and then destroyed, this window is handed over to
    // the application and stays open after the callback returns.
    app_.dialogs.testWindow = [this] {
        auto window = std::make_unique<TestKeysWindow>(ctx_, app_.shellMenu(), *keyReader_);
        window->helpCtx = hcTestWindow;
        app_.insertWindow(std::move(window));
    };
    ui_.runFileDialog = [this](const FileDialogRequest& r) {
        return tui::fileDialog(
            ctx_.files(), tui::FileDialogRequest{r.wildcard, r.title, r.inputLabel, r.openButton,
                                                 r.historyId, r.helpContext, r.defaultExtension});
    };
}

std::unique_ptr<KeyReader> InteractiveProgram::readKeyboard(tui::Terminal& terminal,
                                                            PcKeyboardFrom keyboard,
                                                            PcKeyboardBackend backend,
                                                            ShiftStateSource* console) {
    if (keyboard == PcKeyboardFrom::terminal || !ctx_.platform.keyboard) {
        keyboard_ = std::make_unique<tui::TerminalKeyboard>(terminal, console);
        if (backend) backend_ = backend(*keyboard_);
        // Saved before the pointer is replaced, and may be null when the context had no keyboard.
        previousKeyboard_ = ctx_.platform.keyboard;
        ctx_.platform.keyboard = backend_ ? backend_.get() : keyboard_.get();
    }
    return std::make_unique<PcKeyReader>(*ctx_.platform.keyboard);
}

InteractiveProgram::~InteractiveProgram() {
    // The context outlives this object and must not keep a pointer to a keyboard about to be
    // destroyed. A null keyboard_ means the context's own was used and nothing was replaced.
    if (keyboard_) ctx_.platform.keyboard = previousKeyboard_;
}

void InteractiveProgram::run() {
    // The setup as loaded is what its file holds, unless a keys file was merged into it.
    app_.editing().newSetup(ctx_.options.keysFileName.empty());
    app_.flushScreen();  // menu bar, desktop and status line show before the pause
    ctx_.clock().delayMs(250);
    // Posted as an event, not carried out here, so the layout opens by way of the application's
    // normal command handling.
    app_.putEvent(tui::Event::command(cmdDefineLayout));
    app_.noticeRecoveryFile();
    app_.run();
}

}  // namespace talvo
