// A dialog: a grey window that is run modally over a data record. Esc gives Cancel, Enter
// presses the default button, OK, Cancel, Yes and No end it.
#pragma once

#include "tui/window.h"

namespace talvo::tui {

enum class DialogPalette { gray, blue, cyan };

class Dialog : public Window {
  public:
    Dialog(const Rect& bounds, std::string title);

    DialogPalette dialogPalette = DialogPalette::gray;
    Palette getPalette() const override;
    void handleEvent(Event& event) override;
    bool valid(std::uint16_t command) override;
};

}  // namespace talvo::tui
