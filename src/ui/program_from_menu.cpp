#include "ui/program_from_menu.h"

#include "link/program_keyboard.h"
#include "ui/status_window.h"
#include "ui/talvo_application.h"
#include "ui/tui_programming_ui.h"

namespace talvo {

void programFromMenu(TalvoApplication& app, Context& ctx) {
    // A port named on the command line serves batch runs; from the menu the user chooses.
    ctx.options.portFromCommandLine = false;
    tui::Window* window = app.insertWindow(std::make_unique<StatusWindow>(" Status: "));
    if (!window) return;
    {
        TuiProgrammingUi ui(app, ctx);
        ui.statusMessage("Programming keyboard...");
        // The corrected type stays in the setup whatever the run's outcome.
        ctx.setup.clampKeyboardType();
        app.updateStatusTitle();
        programKeyboard(ctx, &ui);
    }
    if (app.desktop()) app.desktop()->remove(window).reset();
}

}  // namespace talvo
