/*
 * Keeps a list of child views, hands events down to them and composes the picture they make
 * together. children_ holds the stacking order and owned_ holds ownership, so a view can be shown
 * here without belonging to the group. Events enter through handleEvent, which picks the receivers
 * and passes them through deliver; focus moves through setCurrent, which keeps selected and
 * focused states in step with current_. execView inserts a view if needed, runs its execute loop
 * and then puts the former current view, options and commands back.
 */
#include "tui/group.h"

#include <algorithm>
#include <cstddef>

#include "tui/commands.h"

namespace talvo::tui {
namespace {

// The shadow is two strips, one right of the view and one below, both shifted by kShadowSize. If
// that were (2, 1), a view from (0, 0) to (10, 5) would shade columns 10 and 11 on rows 1 to 5,
// and columns 2 to 11 on row 5.
bool inShadow(const Rect& b, int x, int y) {
    const bool right = x >= b.b.x && x < b.b.x + kShadowSize.x && y >= b.a.y + kShadowSize.y &&
                       y < b.b.y + kShadowSize.y;
    const bool bottom = y >= b.b.y && y < b.b.y + kShadowSize.y && x >= b.a.x + kShadowSize.x &&
                        x < b.b.x + kShadowSize.x;
    return right || bottom;
}

}  // namespace

Group::Group(const Rect& bounds) : View(bounds) {
    // cellAt, viewAt and changeBounds cast a child to Group on the strength of this flag alone.
    isGroup_ = true;
    options |= ofSelectable;
    // With all bits set, a parent's deliver does not filter out events by this group's mask; the
    // children's own masks decide further down.
    eventMask = 0xFFFF;
}

Group::~Group() {
    // Children that are not owned can outlive the group, so their back pointers are cleared before
    // anything else. Owned views are then destroyed last inserted first.
    for (View* v : children_)
        v->owner_ = nullptr;
    children_.clear();
    current_ = nullptr;
    while (!owned_.empty())
        owned_.pop_back();
}

bool Group::contains(const View* view) const {
    return std::find(children_.begin(), children_.end(), view) != children_.end();
}

void Group::insertOwned(std::unique_ptr<View> view) {
    View* p = view.get();
    if (!p || p->owner_) return;
    owned_.push_back(std::move(view));
    insertView(p);
}

void Group::insertView(View* p) {
    if (!p || p->owner_) return;
    // Centring is worked out once, from the group's size at insertion: a view 50 wide in a group
    // 80 wide gets x = (80 - 50) / 2 = 15.
    if (p->options & ofCenterX) p->origin_.x = (size().x - p->size_.x) / 2;
    if (p->options & ofCenterY) p->origin_.y = (size().y - p->size_.y) / 2;
    // The view is linked in while marked invisible and shown afterwards. One that arrives hidden
    // is neither drawn nor considered as the current view here.
    const std::uint16_t saved = p->state;
    p->state &= static_cast<std::uint16_t>(~sfVisible);
    p->owner_ = this;
    children_.push_back(p);
    if (saved & sfVisible) {
        beginUpdate();
        p->state |= sfVisible;
        p->draw();
        invalidate(Rect(p->origin_, p->origin_ + p->size_ + kShadowSize));
        // A view with ofTopSelect takes over as current at once. Another selectable view merely
        // fills an empty place, and resetCurrent makes the choice.
        if ((p->options & ofSelectable) && (!current_ || (p->options & ofTopSelect))) {
            if (p->options & ofTopSelect)
                setCurrent(p, SelectMode::normal);
            else
                resetCurrent();
        }
        endUpdate();
    }
    if (saved & sfActive) p->setState(sfActive, true);
}

// Returns null both for a view that is not a child and for a child the group does not own; in the
// second case the view has still been taken out.
std::unique_ptr<View> Group::remove(View* p) {
    auto it = std::find(children_.begin(), children_.end(), p);
    if (it == children_.end()) return nullptr;
    const std::uint16_t saved = p->state;
    p->hide();
    if (current_ == p) setCurrent(nullptr, SelectMode::normal);
    // hide() and setCurrent() call into views, which may change children_, so the earlier iterator
    // is not used again.
    it = std::find(children_.begin(), children_.end(), p);
    if (it != children_.end()) children_.erase(it);
    p->owner_ = nullptr;
    // The visible bit goes back to what it was before hide(), so that inserting the view again
    // shows it.
    p->state = static_cast<std::uint16_t>((p->state & ~sfVisible) | (saved & sfVisible));
    for (auto o = owned_.begin(); o != owned_.end(); ++o) {
        if (o->get() == p) {
            std::unique_ptr<View> out = std::move(*o);
            owned_.erase(o);
            return out;
        }
    }
    return nullptr;
}

// A child the group does not own is just taken out, since remove gives nothing to keep.
void Group::destroy(View* p) {
    if (auto owned = remove(p)) {
        Group* top = this;
        while (top->owner())
            top = top->owner();
        top->trash_.push_back(std::move(owned));
    }
}

// The end of children_ is the front. owned_ stays as it is, because its order has no bearing on
// stacking.
void Group::bringToFront(View* p) {
    auto it = std::find(children_.begin(), children_.end(), p);
    if (it == children_.end() || it + 1 == children_.end()) return;
    children_.erase(it);
    children_.push_back(p);
    invalidate(Rect(p->origin_, p->origin_ + p->size_ + kShadowSize));
}

// Focus is passed on only while this group has it; otherwise current_ is just remembered and
// setState gives it the focus later.
void Group::focusView(View* p, bool enable) {
    if ((state & sfFocused) && p) p->setState(sfFocused, enable);
}

// The old view loses its focus before the new one gains it. Mode enter leaves the old view
// selected beneath a modal one, and leave skips selecting the new view because it never lost that
// state; execView uses the two as a pair.
void Group::setCurrent(View* p, SelectMode mode) {
    if (current_ == p) return;
    beginUpdate();
    View* old = current_;
    focusView(old, false);
    if (mode != SelectMode::enter && old) old->setState(sfSelected, false);
    if (mode != SelectMode::leave && p) p->setState(sfSelected, true);
    current_ = p;
    focusView(p, true);
    endUpdate();
}

void Group::resetCurrent() {
    // The topmost window-like view (one that comes to the front when selected), else the first
    // selectable view in insertion order.
    auto ok = [](const View* v) {
        return (v->state & sfVisible) && (v->options & ofSelectable) && !(v->state & sfDisabled);
    };
    View* found = nullptr;
    for (auto it = children_.rbegin(); !found && it != children_.rend(); ++it)
        if (ok(*it) && ((*it)->options & ofTopSelect)) found = *it;
    for (auto it = children_.begin(); !found && it != children_.end(); ++it)
        if (ok(*it)) found = *it;
    // When no child qualifies, found is null and the group is left without a current view.
    setCurrent(found, SelectMode::normal);
}

void Group::selectNext(bool forwards) {
    if (children_.empty()) return;
    const auto n = static_cast<std::ptrdiff_t>(children_.size());
    // Without a current view the start lies just outside the list, so the first step lands on
    // index 0 forwards or n - 1 backwards. With three children, going back from index 0 gives (0 -
    // 1 + 3) % 3 = 2.
    std::ptrdiff_t i =
        current_ ? std::find(children_.begin(), children_.end(), current_) - children_.begin()
                 : (forwards ? -1 : n);
    for (std::ptrdiff_t k = 0; k < n; ++k) {
        i = forwards ? (i + 1) % n : (i - 1 + n) % n;
        View* v = children_[static_cast<std::size_t>(i)];
        if ((v->state & sfVisible) && (v->options & ofSelectable) && !(v->state & sfDisabled)) {
            v->select();
            return;
        }
    }
}

// False means the current view refused to let go and nothing moved. True does not promise a move,
// as selectNext may find no other candidate.
bool Group::focusNext(bool forwards) {
    if (current_ && (current_->options & ofValidate) && !current_->valid(cmdReleasedFocus))
        return false;
    selectNext(forwards);
    return true;
}

View* Group::childAt(Point p) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (((*it)->state & sfVisible) && (*it)->getBounds().contains(p)) return *it;
    return nullptr;
}

void Group::draw() {
    for (View* v : children_)
        if (v->state & sfVisible) v->draw();
}

void Group::redraw() {
    beginUpdate();
    draw();
    invalidate(getExtent());
    endUpdate();
}

void Group::deliver(View* p, Event& e) {
    // The pointer may come from a snapshot and its view may be gone by now. contains compares
    // addresses without following them, so it has to come before p->state is read.
    if (!p || !contains(p)) return;
    // Disabled views still receive events that are neither positional nor focused, such as
    // broadcasts.
    if ((p->state & sfDisabled) && (e.what & (evPositional | evFocused))) return;
    if (phase_ == Phase::preProcess && !(p->options & ofPreProcess)) return;
    if (phase_ == Phase::postProcess && !(p->options & ofPostProcess)) return;
    if (e.what & p->eventMask) p->handleEvent(e);
}

void Group::handleEvent(Event& e) {
    View::handleEvent(e);
    // Handlers may insert or remove children during delivery, so the loops run over a copy and
    // deliver checks that each view is still a child.
    const std::vector<View*> snapshot = children_;
    if (e.what & evFocused) {
        // In insertion order, so that of two views sharing a hot letter the first wins.
        phase_ = Phase::preProcess;
        for (View* v : snapshot)
            deliver(v, e);
        phase_ = Phase::focused;
        deliver(current_, e);
        phase_ = Phase::postProcess;
        for (View* v : snapshot)
            deliver(v, e);
        phase_ = Phase::focused;
    } else {
        phase_ = Phase::focused;
        if (e.what & evPositional) {
            for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
                if (((*it)->state & sfVisible) && (*it)->containsMouse(e)) {
                    deliver(*it, e);
                    // The search ends at the topmost view under the mouse even if deliver turns
                    // the event down, so a click on a disabled view does not reach the one below.
                    break;
                }
            }
        } else {
            for (View* v : snapshot)
                deliver(v, e);
        }
    }
}

void Group::changeBounds(const Rect& bounds) {
    // Taken before setBounds changes size(). Growing from 50 by 18 to 60 by 20 gives d = (10, 2),
    // from which calcBounds finds each child's new rectangle; a pure move leaves the children
    // alone, as their origins are relative to the group.
    const Point d{bounds.width() - size().x, bounds.height() - size().y};
    beginUpdate();
    if (d.x == 0 && d.y == 0) {
        View::setBounds(bounds);
        drawView();
    } else {
        View::setBounds(bounds);
        for (View* v : children_) {
            Rect r;
            v->calcBounds(r, d);
            if (v->isGroup_)
                static_cast<Group*>(v)->changeBounds(r);
            else
                v->setBounds(r);
        }
        drawView();
    }
    endUpdate();
}

void Group::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    // Active and dragging go to all children, while focus goes to the current one alone.
    if (flag & (sfActive | sfDragging)) {
        beginUpdate();
        for (View* v : children_)
            v->setState(flag & (sfActive | sfDragging), enable);
        endUpdate();
    }
    if ((flag & sfFocused) && current_) current_->setState(sfFocused, enable);
}

std::uint16_t Group::getHelpCtx() const {
    std::uint16_t h = current_ ? current_->getHelpCtx() : hcNoContext;
    if (h == hcNoContext) h = View::getHelpCtx();
    return h;
}

std::uint16_t Group::execute() {
    // Zero in endState_ means keep running. If valid refuses the command, the state is reset and
    // the loop goes on as before.
    do {
        endState_ = 0;
        do {
            Event e;
            getEvent(e);
            handleEvent(e);
        } while (endState_ == 0);
    } while (!valid(endState_));
    return endState_;
}

std::uint16_t Group::execView(View* p) {
    if (!p) return cmdCancel;
    const std::uint16_t saveOptions = p->options;
    Group* saveOwner = p->owner_;
    View* saveCurrent = current_;
    const CommandSet saveCommands = getCommands();
    // Without ofSelectable, insertView does not make the view current in normal mode; the
    // setCurrent call below does it in enter mode, which keeps the old view selected.
    p->options &= static_cast<std::uint16_t>(~ofSelectable);
    p->setState(sfModal, true);
    if (!saveOwner) insertView(p);
    setCurrent(p, SelectMode::enter);
    const std::uint16_t result = p->execute();
    if (!saveOwner) remove(p).release();  // the caller keeps it
    // The former current view may have been removed during the loop, so it is used only if it is
    // still a child.
    setCurrent(contains(saveCurrent) ? saveCurrent : nullptr, SelectMode::leave);
    p->setState(sfModal, false);
    p->options = saveOptions;
    setCommands(saveCommands);
    return result;
}

void Group::endModal(std::uint16_t command) {
    if (state & sfModal)
        endState_ = command;
    else
        View::endModal(command);
}

bool Group::valid(std::uint16_t command) {
    if (command == cmdReleasedFocus) {
        if (current_ && (current_->options & ofValidate)) return current_->valid(command);
        return true;
    }
    // Iterates over a copy because valid is not const and a view may change the child list while
    // answering. The first refusal ends the round.
    for (View* v : std::vector<View*>(children_))
        if (!v->valid(command)) return false;
    return true;
}

std::size_t Group::dataSize() const {
    std::size_t n = 0;
    for (const View* v : children_)
        n += v->dataSize();
    return n;
}

// Children read and write one after another at pos in children_ order, so a record fits only while
// that order is unchanged; bringToFront alters it.
void Group::getData(DataRecord& record, std::size_t& pos) const {
    for (const View* v : children_)
        v->getData(record, pos);
}

void Group::setData(const DataRecord& record, std::size_t& pos) {
    for (View* v : children_)
        v->setData(record, pos);
}

DataRecord Group::getData() const {
    DataRecord r(dataSize());
    std::size_t pos = 0;
    getData(r, pos);
    return r;
}

void Group::setData(const DataRecord& record) {
    std::size_t pos = 0;
    setData(record, pos);
}

Cell Group::cellAt(int x, int y) const {
    bool shadow = false;
    // Goes from front to back, so shadow is set only by views above the one that finally supplies
    // the cell. A shaded cell keeps its character and changes its attribute.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const View* c = *it;
        if (!(c->state & sfVisible)) continue;
        const Rect b = c->getBounds();
        if (b.contains({x, y})) {
            const int lx = x - c->origin_.x, ly = y - c->origin_.y;
            Cell cell =
                c->isGroup_ ? static_cast<const Group*>(c)->cellAt(lx, ly) : c->buf_.at(lx, ly);
            if (shadow) cell.attr = kShadowAttr;
            return cell;
        }
        if ((c->state & sfShadow) && inShadow(b, x, y)) shadow = true;
    }
    // No child covers the point, so the group's own buffer shows, or a default cell outside it.
    Cell cell = buf_.inside(x, y) ? buf_.at(x, y) : Cell{};
    if (shadow) cell.attr = kShadowAttr;
    return cell;
}

const View* Group::viewAt(int x, int y) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const View* c = *it;
        if (!(c->state & sfVisible) || !c->getBounds().contains({x, y})) continue;
        if (c->isGroup_)
            return static_cast<const Group*>(c)->viewAt(x - c->origin_.x, y - c->origin_.y);
        return c;
    }
    return this;
}

}  // namespace talvo::tui
