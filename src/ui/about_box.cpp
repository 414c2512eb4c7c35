/*
 * Builds the About dialog and returns it to the caller, with the text and button already owned by
 * it.
 */
#include "ui/about_box.h"

#include <string>

#include "core/commands.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/static_text.h"

namespace talvo {

std::unique_ptr<tui::Dialog> makeAboutBox() {
    auto d = std::make_unique<tui::Dialog>(tui::Rect(0, 0, 40, 11), "About");
    d->options |= tui::ofCentered;
    d->helpCtx = hcAbout;
    // Byte 3 centres a line.
    const std::string text =
        std::string("\x03TALVO V3.41\r\r\x03") + kAboutOwnerLine1 + "\r\r\x03" + kAboutOwnerLine2;
    tui::Rect inside = d->interior();
    // The interior spans rows 1 to 9; taking off 3 leaves rows 1 to 6 for the text, clear of the
    // button at row 8.
    inside.b.y -= 3;
    d->insert(std::make_unique<tui::StaticText>(inside, text));
    d->insert(
        std::make_unique<tui::Button>(tui::Rect(15, 8, 25, 10), "O~K", tui::cmdOK, tui::bfDefault));
    return d;
}

}  // namespace talvo
