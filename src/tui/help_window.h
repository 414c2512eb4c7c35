// The help window: the topic of a help context, scrolled with the cursor keys, its cross
// references chosen with Tab and Shift-Tab and followed with Enter or a click (Backspace goes
// back). It has the help viewer's own colours, the last eight of the application palette.
#pragma once

#include <vector>

#include "tui/help_file.h"
#include "tui/scroll_bar.h"
#include "tui/window.h"

namespace talvo::tui {

class HelpViewer : public View {
  public:
    HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
               const HelpFile& file, std::uint16_t context);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override { return palettes::helpViewer(); }

    std::uint16_t context() const { return context_; }
    int selected() const { return selected_; }  // index of the chosen cross reference, -1 for none
    Point delta() const { return delta_; }
    void switchTo(std::uint16_t context, bool remember = true);

  private:
    void scrollTo(Point d);
    void makeSelectedVisible();
    const HelpTopic& topic() const { return file_.topic(context_); }
    ScrollBar* hScrollBar_;
    ScrollBar* vScrollBar_;
    const HelpFile& file_;
    std::uint16_t context_;
    int selected_ = -1;
    Point delta_;
    std::vector<std::uint16_t> back_;
};

class HelpWindow : public Window {
  public:
    HelpWindow(const HelpFile& file, std::uint16_t context);
    Palette getPalette() const override { return palettes::helpWindow(); }
    void handleEvent(Event& event) override;
    HelpViewer* viewer() const { return viewer_; }

  private:
    HelpViewer* viewer_;
};

}  // namespace talvo::tui

namespace talvo::tui {
// Reads a help file and runs the help window on the context modally, above everything on the
// screen (also a menu box open at the time); false when the file could not be read (the caller
// reports "Could not open help file.").
[[nodiscard]] bool showHelp(talvo::FileSystem& files, std::string_view fileName,
                            std::uint16_t context);
}  // namespace talvo::tui
