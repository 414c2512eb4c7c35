/*
 * Draws a push button with its shadow and turns a click, its hot letter, Space or the default
 * broadcast into a press, which broadcasts or posts its command. Buttons under one owner agree on
 * the default by broadcast: one that gains focus grabs the role, and the bfDefault button yields
 * it until the release. Whether the button is disabled follows the enabled-command set.
 */
#include "tui/button.h"

#include "platform/cp437_case.h"
#include "platform/key_codes.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace talvo::tui {

Button::Button(const Rect& bounds, std::string aTitle, std::uint16_t aCommand, std::uint8_t aFlags)
    : View(bounds),
      title(std::move(aTitle)),
      command(aCommand),
      flags(aFlags),
      amDefault_((aFlags & bfDefault) != 0) {
    // Both process phases are asked for so that hot letters reach the button while another view
    // has the focus.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    if (!commandEnabled(aCommand)) state |= sfDisabled;
}

void Button::draw() {
    std::uint16_t cButton;
    if (state & sfDisabled)
        cButton = getColor(0x0404);
    else {
        cButton = getColor(0x0501);
        // Selected wins over default, and neither shows unless the button is active.
        if (state & sfActive) {
            if (state & sfSelected)
                cButton = getColor(0x0703);
            else if (amDefault_)
                cButton = getColor(0x0602);
        }
    }
    const Attr shadow = mapColor(8);
    // Column s is the shadow, so the face is s cells wide.
    const int s = size().x - 1;
    const int titleRow = size().y / 2 - 1;
    for (int y = 0; y <= size().y - 2; ++y) {
        DrawBuffer b(size().x);
        b.moveChar(0, ' ', static_cast<Attr>(cButton & 0xFF), size().x);
        if (y == titleRow) {
            // With width 10, s is 9 and a four-letter title starts at column (9 - 4 - 1) / 2 = 2.
            // A title too long to centre starts at column 1.
            int l = (flags & bfLeftJust) ? 1 : (s - displayLength(title) - 1) / 2;
            if (l < 1) l = 1;
            b.moveCStr(l, title, cButton);
        }
        b.moveChar(s, y == 0 ? 0xDC : 0xDB, shadow, 1);
        writeLine(0, y, size().x, 1, b);
    }
    DrawBuffer bottom(size().x);
    bottom.moveChar(0, ' ', shadow, 1);
    bottom.moveChar(1, 0xDF, shadow, s);
    writeLine(0, size().y - 1, size().x, 1, bottom);
}

void Button::press() {
    // Sent at once, ahead of the command, so that its receivers have acted before the command is
    // handled.
    message(owner(), evBroadcast, cmdRecordHistory, nullptr);
    if (flags & bfBroadcast) {
        message(owner(), evBroadcast, command, this);
    } else {
        putEvent(Event::command(command, this));
    }
}

void Button::makeDefault(bool enable) {
    // A bfDefault button never grabs; its amDefault_ changes only through the broadcasts of the
    // others.
    if (flags & bfDefault) return;
    message(owner(), evBroadcast, enable ? cmdGrabDefault : cmdReleaseDefault, this);
    amDefault_ = enable;
    drawView();
}

void Button::setState(std::uint16_t flag, bool enable) {
    // The base class goes first so that the redraws below see the new state.
    View::setState(flag, enable);
    if (flag & (sfSelected | sfActive)) drawView();
    if (flag & sfFocused) makeDefault(enable);
}

void Button::handleEvent(Event& event) {
    // Returns before the base class sees the click, so a disabled button leaves the event
    // uncleared.
    if (event.what == evMouseDown && (state & sfDisabled)) return;
    View::handleEvent(event);
    const char c = hotLetter(title);
    switch (event.what) {
        case evMouseDown: {
            // Pressed when the button is let go over the button.
            Event e = event;
            bool inside = true;
            // The last move or auto event decides: dragging off and back on before letting go
            // still presses.
            while (mouseEvent(e, evMouseMove | evMouseAuto))
                inside = getExtent().contains(makeLocal(e.mouse.where));
            if (inside) press();
            clearEvent(event);
            break;
        }
        case evKeyDown: {
            const std::uint16_t k = event.keyDown.keyCode;
            const bool postPhase = owner() && owner()->phase() == Phase::postProcess;
            // Alt with the letter works in any phase. The plain letter counts only in the
            // post-process phase, so a focused input line can take it as text first.
            const bool hot = c != 0 && (k == altKeyCode(c) ||
                                        (postPhase && cp437::upCase(event.keyDown.charCode()) ==
                                                          static_cast<unsigned char>(c)));
            if ((hot && !(state & sfDisabled)) ||
                ((state & sfFocused) && event.keyDown.charCode() == ' ')) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmdDefault:
                    if (amDefault_ && !(state & sfDisabled)) {
                        press();
                        clearEvent(event);
                    }
                    break;
                case cmdGrabDefault:
                case cmdReleaseDefault:
                    if (flags & bfDefault) {
                        // If focus goes to a Cancel button, its grab turns this one off; when
                        // Cancel loses focus, its release turns this one on again.
                        amDefault_ = event.message.command == cmdReleaseDefault;
                        drawView();
                    }
                    break;
                case cmdCommandSetChanged: {
                    const bool off = !commandEnabled(command);
                    // Acts only on a real change. setState does not redraw for sfDisabled, hence
                    // the drawView here.
                    if (off != ((state & sfDisabled) != 0)) {
                        setState(sfDisabled, off);
                        drawView();
                    }
                    break;
                }
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace talvo::tui
