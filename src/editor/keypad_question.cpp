/*
 * Asks in a modal menu which of two names a keypad key is recorded under, and returns the chosen
 * one.
 */
#include "editor/keypad_question.h"

#include "core/commands.h"
#include "tui/application.h"
#include "tui/menu_box.h"

namespace talvo {

std::string askKeypadBehaviour(std::string_view numLockName, std::string_view functionName) {
    tui::Application* app = tui::Application::current();
    if (!app) return {};
    tui::Menu menu{{
        tui::menuItem("~1~. Key is always function", cmdKeypadFunction),
        tui::menuItem("~2~. Key controlled by NumLock", cmdKeypadNumLock),
    }};
    tui::MenuBox box(tui::Rect(28, 6, 55, 14), menu);
    const std::uint16_t choice = app->execView(&box);
    // The names are views of the caller's text, so the answer is returned as a string of its own.
    if (choice == cmdKeypadFunction) return std::string(functionName);
    if (choice == cmdKeypadNumLock) return std::string(numLockName);
    return {};
}

}  // namespace talvo
