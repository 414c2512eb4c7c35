/*
 * Shows four key caps side by side in a menu box and turns the command picked into a shape number.
 * runShapeMenu builds the menu, runs the box modally and converts the result. Drawing and mouse
 * areas both step through the items by label length plus two, so a change to one spacing needs the
 * same change in the other.
 */
#include "layout/shape_menu.h"

#include <array>
#include <string>

#include "core/commands.h"

namespace talvo {
namespace {

// The rest of each cap's outline, line by line under its label (code page 437).
const std::array<std::array<const char*, 4>, 4> kPictures = {{
    {"   \xB3    \xB3  ", "   \xC0\xC4\xC4\xC4\xC4\xD9  ", "", ""},
    {"   \xB3    \xB3  ", "   \xB3    \xB3  ", "   \xB3    \xB3  ",
     "   \xC0\xC4\xC4\xC4\xC4\xD9  "},
    {"   \xB3         \xB3  ", "   \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9  ", "", ""},
    {"   \xB3        \xB3  ", "   \xB3        \xB3  ", "   \xB3        \xB3  ",
     "   \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9  "},
}};

constexpr int kFirstItemX = 3;

}  // namespace

// The labels carry the top edge of each outline; kPictures holds the rest in the same order, so
// the two must be changed together.
tui::Menu shapeMenu() {
    return tui::Menu{{
        tui::menuItem("~1~. \xDA\xC4\xC4\xC4\xC4\xBF ", cmdShapeSingle),
        tui::menuItem("~2~. \xDA\xC4\xC4\xC4\xC4\xBF ", cmdShapeTall),
        tui::menuItem("~3~. \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF ", cmdShapeWide),
        tui::menuItem("~4~. \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF ", cmdShapeBig),
    }};
}

// Seven lines high: the frame's two, the label line and four picture lines.
ShapeMenuBox::ShapeMenuBox(tui::Menu& menu)
    : tui::MenuBox(ExactBounds{}, tui::Rect(8, 9, 71, 16), menu) {}

void ShapeMenuBox::draw() {
    if (menu_) updateMarks(*menu_);
    drawFrame();
    writeStr(20, 0, " Select Shape from Menu ", 1);
    int x = kFirstItemX;
    for (int i = 0; menu_ && i < static_cast<int>(menu_->items.size()); ++i) {
        const tui::MenuItem& it = menu_->items[static_cast<std::size_t>(i)];
        const std::uint16_t colour = itemColor(i);
        const auto text = static_cast<tui::Attr>(colour & 0xFF);
        const int len = tui::displayLength(it.name);
        tui::DrawBuffer label(len + 2);
        label.moveChar(0, ' ', text, len + 2);
        label.moveCStr(1, it.name, colour);
        writeLine(x, 1, len + 2, 1, label);
        for (int line = 0; line < 4; ++line) {
            // An item beyond the fourth has no picture, and the index test keeps it from reading
            // past the table.
            const std::string picture =
                i < 4 ? kPictures[static_cast<std::size_t>(i)][static_cast<std::size_t>(line)] : "";
            std::string row =
                " " +
                (picture.empty() ? std::string(static_cast<std::size_t>(len) + 1, ' ') : picture) +
                " ";
            writeStrAttr(x, 2 + line, row, text);
        }
        // Labels of 10, 10, 15 and 14 characters start their slots at columns 3, 15, 27 and 44.
        x += len + 2;
    }
}

tui::Rect ShapeMenuBox::getItemRect(int index) const {
    // The mouse areas start at column 1, two columns left of the drawn labels.
    int x = 1;
    for (int i = 0; i < index; ++i)
        x += tui::displayLength(menu_->items[static_cast<std::size_t>(i)].name) + 2;
    const int len = tui::displayLength(menu_->items[static_cast<std::size_t>(index)].name);
    return tui::Rect(x, 1, x + len + 2, 6);
}

int runShapeMenu(tui::Application& app) {
    tui::Menu menu = shapeMenu();
    // All four are offered whatever the key menu greyed before.
    app.enableCommands(tui::CommandSet{cmdShapeSingle, cmdShapeTall, cmdShapeWide, cmdShapeBig});
    if (app.mousePresent()) app.waitMouseRelease();
    ShapeMenuBox box(menu);
    const std::uint16_t command = app.execView(&box);
    // The four commands must be numbered consecutively: cmdShapeWide is two above cmdShapeSingle
    // and gives 3. Any other result, such as a cancelled menu, gives 0.
    if (command < cmdShapeSingle || command > cmdShapeBig) return 0;
    return command - cmdShapeSingle + 1;
}

}  // namespace talvo
