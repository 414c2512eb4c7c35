// A window: a group inside a frame, with a title, an optional number (1 to 9, selected with
// Alt and the digit), flags for what the user may do with it, one of three palettes, and a
// shadow.
#pragma once

#include <string>

#include "tui/frame.h"
#include "tui/group.h"

namespace talvo::tui {

inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;
inline constexpr int wnNoNumber = 0;

enum class WindowPalette { blue, cyan, gray };

class Window : public Group {
  public:
    Window(const Rect& bounds, std::string title, int number = wnNoNumber);

    std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    int number;
    WindowPalette palette = WindowPalette::blue;
    std::string title;

    // The title as the frame shows it, at most `maxSize` characters.
    virtual std::string getTitle(int maxSize) const;
    virtual void close();
    virtual void zoom();
    Frame* frame() const { return frame_; }

    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    void sizeLimits(Point& min, Point& max) const override;
    Palette getPalette() const override;
    // The window's inside (local coordinates).
    Rect interior() const { return getExtent().grown(-1, -1); }

  private:
    Frame* frame_;
    Rect zoomRect_;
};

inline constexpr Point kMinWindowSize{16, 6};

}  // namespace talvo::tui
