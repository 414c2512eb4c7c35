// A push button with a title (hot letter), a command, a shadow, and the default flag: the
// default button is pressed by Enter anywhere in its dialog unless another button has the focus.
#pragma once

#include <string>

#include "tui/view.h"

namespace talvo::tui {

inline constexpr std::uint8_t bfNormal = 0x00;
inline constexpr std::uint8_t bfDefault = 0x01;
inline constexpr std::uint8_t bfLeftJust = 0x02;
inline constexpr std::uint8_t bfBroadcast = 0x04;

class Button : public View {
  public:
    Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    Palette getPalette() const override { return palettes::button(); }
    virtual void press();

    std::string title;
    std::uint16_t command;
    std::uint8_t flags;

  private:
    void makeDefault(bool enable);
    bool amDefault_;
};

}  // namespace talvo::tui
