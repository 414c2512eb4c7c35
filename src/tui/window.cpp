/*
 * Turns a group into a framed window that answers close, zoom, Tab and select-by-number events.
 * Subviews see each event first through Group, and the window acts on what is left. Selecting it
 * also makes it active and enables the commands its flags allow.
 */
#include "tui/window.h"

#include "platform/key_codes.h"
#include "tui/commands.h"

namespace talvo::tui {

Window::Window(const Rect& bounds, std::string aTitle, int aNumber)
    : Group(bounds), number(aNumber), title(std::move(aTitle)) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = gfGrowAll | gfGrowRel;
    // The group owns the frame; frame_ only points to it.
    frame_ = insert(std::make_unique<Frame>(getExtent()));
}

std::string Window::getTitle(int maxSize) const {
    // Without this test a negative maxSize would turn into a huge unsigned limit and return the
    // whole title.
    if (maxSize <= 0) return {};
    return title.size() > static_cast<std::size_t>(maxSize)
               ? title.substr(0, static_cast<std::size_t>(maxSize))
               : title;
}

void Window::close() {
    if (valid(cmdClose) && owner()) owner()->destroy(this);
}

void Window::zoom() {
    Point min, max;
    sizeLimits(min, max);
    // Size alone tells whether the window is zoomed: at 40 by 10 under a maximum of 80 by 23 it
    // saves its bounds and grows, and the next call finds the maximum and goes back.
    if (size() != max) {
        zoomRect_ = getBounds();
        locate(Rect(0, 0, max.x, max.y));
    } else {
        locate(zoomRect_);
    }
}

void Window::handleEvent(Event& event) {
    Group::handleEvent(event);
    if (event.what == evCommand) {
        const auto cmd = event.message.command;
        const bool forMe = event.message.info == nullptr || event.message.info == this;
        if (cmd == cmdClose && (flags & wfClose) && forMe) {
            // Cleared before close, which may destroy this window; no member may be used after
            // that.
            clearEvent(event);
            if (!(state & sfModal)) {
                close();
            } else {
                putEvent(Event::command(cmdCancel));
            }
        } else if (cmd == cmdZoom && (flags & wfZoom) && forMe) {
            zoom();
            clearEvent(event);
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab) {
            focusNext(true);
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbShiftTab) {
            focusNext(false);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && event.message.command == cmdSelectWindowNum &&
               number != wnNoNumber &&
               reinterpret_cast<std::intptr_t>(event.message.info) == number &&
               (options & ofSelectable)) {
        // The info pointer carried the window number itself, not an address.
        select();
        clearEvent(event);
    }
}

void Window::setState(std::uint16_t flag, bool enable) {
    Group::setState(flag, enable);
    if (flag & sfSelected) {
        // This nested call passes sfActive without sfSelected, so it does not come back into this
        // branch.
        setState(sfActive, enable);
        CommandSet cmds{cmdNext, cmdPrev};
        if (flags & (wfGrow | wfMove)) cmds.enable(cmdResize);
        if (flags & wfClose) cmds.enable(cmdClose);
        if (flags & wfZoom) cmds.enable(cmdZoom);
        if (enable)
            enableCommands(cmds);
        else
            disableCommands(cmds);
    }
}

void Window::sizeLimits(Point& min, Point& max) const {
    View::sizeLimits(min, max);
    min = kMinWindowSize;
}

Palette Window::getPalette() const {
    switch (palette) {
        case WindowPalette::cyan:
            return palettes::cyanWindow();
        case WindowPalette::gray:
            return palettes::grayWindow();
        default:
            return palettes::blueWindow();
    }
}

}  // namespace talvo::tui
