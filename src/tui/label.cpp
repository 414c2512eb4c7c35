/*
 * Draws a caption that passes the focus to a linked view on a click or its hot letter. Focus
 * broadcasts update light_, which draw turns into the colour pair.
 */
#include "tui/label.h"

#include "platform/cp437_case.h"
#include "platform/key_codes.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace talvo::tui {

Label::Label(const Rect& bounds, std::string text, View* link)
    : StaticText(bounds, std::move(text)), link_(link) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

void Label::draw() {
    const std::uint16_t color = light_ ? getColor(0x0402) : getColor(0x0301);
    DrawBuffer b(size().x);
    b.moveChar(0, ' ', static_cast<Attr>(color & 0xFF), size().x);
    b.moveCStr(1, text_, color);
    writeLine(0, 0, size().x, 1, b);
}

void Label::focusLink() {
    if (link_ && (link_->options & ofSelectable) && !(link_->state & sfDisabled)) link_->select();
}

void Label::handleEvent(Event& event) {
    StaticText::handleEvent(event);
    if (event.what == evMouseDown) {
        focusLink();
        clearEvent(event);
    } else if (event.what == evKeyDown) {
        const char c = hotLetter(text_);
        if (c == 0) return;
        // Alt+letter works in either phase, but the bare letter only in postProcess, so a focused
        // control that takes text gets it first.
        const bool postPhase = owner() && owner()->phase() == Phase::postProcess;
        if (event.keyDown.keyCode == altKeyCode(c) ||
            (postPhase && event.keyDown.charCode() != 0 &&
             cp437::upCase(event.keyDown.charCode()) == static_cast<unsigned char>(c))) {
            focusLink();
            clearEvent(event);
        }
    } else if (event.what == evBroadcast && link_ &&
               (event.message.command == cmdReceivedFocus ||
                event.message.command == cmdReleasedFocus)) {
        // The state is read from the link, whichever view the broadcast concerns. The event stays
        // uncleared, so other labels can follow it too.
        const bool on = (link_->state & sfFocused) != 0;
        if (on != light_) {
            light_ = on;
            drawView();
        }
    }
}

}  // namespace talvo::tui
