// The "Status" window of a programming run from the menu: one line that shows the latest
// progress text the programming sequence broadcast (cmdStatusMessage) to the desktop.
#pragma once

#include <string>

#include "tui/window.h"

namespace talvo {

// The text line: label + " [ " + message + " ]" in the window's normal text colour, cut at the
// view's edge. A message that begins with '~' is shown without it and in the error colour.
class StatusTextView : public tui::View {
  public:
    StatusTextView(const tui::Rect& bounds, std::string label);

    void draw() override;
    void handleEvent(tui::Event& event) override;

    const std::string& label() const { return label_; }
    const std::string& message() const { return message_; }

  private:
    std::string label_;
    std::string message_;
};

// Fixed at (8, 4)-(68, 9) of the desktop; the user can neither move, resize, close nor zoom it.
class StatusWindow : public tui::Window {
  public:
    explicit StatusWindow(std::string label);

    StatusTextView* textView() const { return text_; }

  private:
    StatusTextView* text_;
};

}  // namespace talvo
