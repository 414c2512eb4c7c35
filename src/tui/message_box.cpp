/*
 * Builds a dialog with a text and a centred row of buttons, runs it modally and returns the
 * command that ended it. messageBox() works out a rectangle from the text and leaves the rest to
 * messageBoxRect(). Without an application both answer cmdCancel and show nothing.
 */
#include "tui/message_box.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "tui/application.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/dialog.h"
#include "tui/static_text.h"

namespace talvo::tui {

const char* messageTitle(MessageKind kind) {
    switch (kind) {
        case MessageKind::warning:
            return "Warning";
        case MessageKind::error:
            return "Error";
        case MessageKind::information:
            return "Information";
        default:
            return "Confirm";
    }
}

std::uint16_t messageBoxRect(const Rect& bounds, std::string_view text, MessageKind kind,
                             unsigned buttons) {
    Application* app = Application::current();
    if (!app) return cmdCancel;
    app->init();
    Dialog d(bounds, messageTitle(kind));
    // In a box of 40 x 9 the text gets 35 columns and 4 rows; kTextWidth and the lines + 5 in
    // messageBox() rely on these margins.
    d.insert(std::make_unique<StaticText>(Rect(3, 2, d.size().x - 2, d.size().y - 3),
                                          std::string(text)));
    static constexpr const char* kNames[] = {"~Y~es", "~N~o", "O~K~", "Cancel"};
    static constexpr std::uint16_t kCommands[] = {cmdYes, cmdNo, cmdOK, cmdCancel};
    std::vector<std::unique_ptr<Button>> list;
    // Each button takes 10 columns and a gap of 2, and the -2 removes the gap after the last. Two
    // buttons make 22, so in 40 columns the row starts at 9.
    int x = -2;
    for (int i = 0; i < 4; ++i) {
        // Bit i of the flags goes with entry i of both tables, so their order must match the
        // kButton constants.
        if (buttons & (0x0100u << i)) {
            list.push_back(
                std::make_unique<Button>(Rect(0, 0, 10, 2), kNames[i], kCommands[i], bfNormal));
            x += 12;
        }
    }
    x = (d.size().x - x) / 2;
    for (auto& b : list) {
        Button* p = d.insert(std::move(b));
        p->moveTo(x, d.size().y - 3);
        x += 12;
    }
    // Message boxes answer whatever the enabled-command set says elsewhere.
    const CommandSet saved = app->getCommands();
    app->enableCommands(CommandSet{cmdYes, cmdNo, cmdOK, cmdCancel});
    // The buttons were made before their commands were enabled, so a disabled state from then is
    // cleared by hand.
    for (View* v : d.children())
        if (auto* b = dynamic_cast<Button*>(v)) b->setState(sfDisabled, false);
    Group* host = app->desktop() ? static_cast<Group*>(app->desktop()) : app;
    const std::uint16_t result = host->execView(&d);
    // Restored only after the modal run, since the buttons need their commands until then.
    app->setCommands(saved);
    return result;
}

std::uint16_t messageBox(std::string_view text, MessageKind kind, unsigned buttons) {
    Application* app = Application::current();
    if (!app) return cmdCancel;
    app->init();
    const Point s = app->desktop() ? app->desktop()->size() : app->size();
    // 40 x 9, taller where the text needs more than its four lines (up to the desktop's height).
    constexpr int kWidth = 40;
    constexpr int kTextWidth = kWidth - 5;
    const int lines = static_cast<int>(layoutText(text, kTextWidth).size());
    // Six lines give 11 rows; thirty lines on a desktop of 23 rows give 23. The outer max keeps 9
    // rows even on a lower desktop.
    Rect r(0, 0, kWidth, std::max(9, std::min(lines + 5, s.y)));
    r.move((s.x - r.b.x) / 2, (s.y - r.b.y) / 2);
    return messageBoxRect(r, text, kind, buttons);
}

}  // namespace talvo::tui
