/*
 * Holds what bar and boxes share: the highlighted index current_, where -1 means none, and the
 * links to menu and parent. Help context and item keys are found by walking the parent links, so a
 * nested box answers for the whole chain.
 */
#include "tui/menu_view.h"

#include "tui/application.h"

namespace talvo::tui {

MenuView::MenuView(const Rect& bounds, Menu* menu, MenuView* parent)
    : View(bounds), menu_(menu), parent_(parent) {
    // Lets the bar hear that the command set changed.
    eventMask |= evBroadcast;
}

void MenuView::setCurrentItem(int index) {
    if (index == current_) return;
    current_ = index;
    drawView();
}

const MenuItem* MenuView::item(int index) const {
    if (!menu_ || index < 0 || index >= static_cast<int>(menu_->items.size())) return nullptr;
    return &menu_->items[static_cast<std::size_t>(index)];
}

int MenuView::itemAt(Point p) const {
    if (!menu_) return -1;
    for (int i = 0; i < static_cast<int>(menu_->items.size()); ++i)
        if (!menu_->items[static_cast<std::size_t>(i)].isSeparator() && getItemRect(i).contains(p))
            return i;
    return -1;
}

// The low byte is for the text, the high byte for the hot letter. Disabled items ask for the same
// colour in both, so their hot letter does not stand out.
std::uint16_t MenuView::itemColor(int index) const {
    const MenuItem* i = item(index);
    const bool selected = index == current_;
    if (i && i->disabled) return getColor(selected ? 0x0505 : 0x0202);
    return getColor(selected ? 0x0604 : 0x0301);
}

int MenuView::nextItem(int from, int step) const {
    if (!menu_ || menu_->items.empty()) return -1;
    const int n = static_cast<int>(menu_->items.size());
    int i = from;
    for (int k = 0; k < n; ++k) {
        // The double modulo keeps the index in range for negative steps: with 4 items, 0 - 1 gives
        // 3. Disabled items are not skipped.
        i = ((i + step) % n + n) % n;
        if (!menu_->items[static_cast<std::size_t>(i)].isSeparator()) return i;
    }
    return -1;
}

// The innermost highlighted item decides, even when its context is 0.
std::uint16_t MenuView::getHelpCtx() const {
    const MenuView* v = this;
    while (v) {
        if (const MenuItem* i = v->item(v->current_)) return i->helpCtx;
        v = v->parent_;
    }
    return helpCtx;
}

bool MenuView::updateMarks(Menu& menu) const {
    // Without an application every command counts as enabled.
    static const CommandSet all = CommandSet::all();
    const Application* app = application();
    return menu.update(app ? app->enabledCommands() : all);
}

const MenuItem* MenuView::hotKey(std::uint16_t keyCode) const {
    const MenuView* top = this;
    while (top->parent_)
        top = top->parent_;
    if (!top->menu_) return nullptr;
    const MenuItem* i = top->menu_->findByKey(keyCode);
    // The command set is asked again because the marks may date from before its last change.
    return i && commandEnabled(i->command) ? i : nullptr;
}

}  // namespace talvo::tui
