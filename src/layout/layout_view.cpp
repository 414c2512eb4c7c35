#include "layout/layout_view.h"

#include <array>

#include "core/commands.h"

namespace talvo {
namespace {

// Colours 1 and 2: the window's text and selected text (1Eh and 71h in a blue window).
constexpr std::array<std::uint8_t, 2> kLayoutPalette = {6, 7};

}  // namespace

LayoutView::LayoutView(const tui::Rect& bounds, Context& ctx, ShellMenu& menu)
    : tui::View(bounds), ctx_(ctx), menu_(menu) {
    disableCommand(cmdDefineLayout);
    menu_.redraw();
    options |= tui::ofSelectable;
}

LayoutView::~LayoutView() {
    enableCommands(tui::CommandSet(kLayoutViewRestores));
    ShellMenu::mark(menu_.keyboardItem, false);
    ShellMenu::mark(menu_.msrItem, false);
    menu_.redraw();
}

tui::Palette LayoutView::getPalette() const {
    return kLayoutPalette;
}

void LayoutView::markKey(int, int) {}

void LayoutView::draw() {
    writeChar(0, 0, ' ', 1, size().x);
    for (int y = 1; y < size().y; ++y)
        writeChar(0, y, ' ', 1, size().x);
    (void)ctx_;
}

}  // namespace talvo
