/*
 * Turns keys and commands into the end of a modal dialog. Esc and Enter are not acted on directly:
 * each is cleared and queued again, as cmdCancel or a cmdDefault broadcast, so a key and a button
 * follow the same path.
 */
#include "tui/dialog.h"

#include "platform/key_codes.h"
#include "tui/commands.h"

namespace talvo::tui {

Dialog::Dialog(const Rect& bounds, std::string aTitle)
    : Window(bounds, std::move(aTitle), wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
}

Palette Dialog::getPalette() const {
    switch (dialogPalette) {
        case DialogPalette::blue:
            return palettes::blueDialog();
        case DialogPalette::cyan:
            return palettes::cyanDialog();
        default:
            return palettes::grayDialog();
    }
}

void Dialog::handleEvent(Event& event) {
    // The window goes first, so a key one of its views has consumed is no longer evKeyDown here
    // and is not translated.
    Window::handleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc) {
            clearEvent(event);
            putEvent(Event::command(cmdCancel));
        } else if (event.keyDown.keyCode == kbEnter || event.keyDown.keyCode == kbPadEnter) {
            clearEvent(event);
            Event e;
            e.what = evBroadcast;
            e.message = {cmdDefault, nullptr};
            putEvent(e);
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
            case cmdOK:
            case cmdCancel:
            case cmdYes:
            case cmdNo:
                // When the dialog is not modal the command stays uncleared.
                if (state & sfModal) {
                    endModal(event.message.command);
                    clearEvent(event);
                }
                break;
            default:
                break;
        }
    }
}

bool Dialog::valid(std::uint16_t command) {
    // Cancelling skips Group::valid, so a view that refuses its contents cannot hold the user in
    // the dialog.
    return command == cmdCancel || Group::valid(command);
}

}  // namespace talvo::tui
