// A one-line text field: at most `maxLen` characters, scrolling when the text is wider than
// the field, a selection (all of the text when the field gets the focus, so typing replaces
// it), insert and overwrite, and an optional validator. Text pasted into the terminal is typed
// in while it has the focus. Exchanges one text with the dialog's data record.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tui/line_editing.h"
#include "tui/validator.h"
#include "tui/view.h"

namespace talvo::tui {

class InputLine : public View {
  public:
    InputLine(const Rect& bounds, std::size_t maxLen,
              std::unique_ptr<Validator> validator = nullptr);

    std::string data;
    std::size_t maxLen;
    int curPos = 0;
    int firstPos = 0;
    int selStart = 0;
    int selEnd = 0;

    void draw() override;
    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    bool valid(std::uint16_t command) override;
    Palette getPalette() const override { return palettes::inputLine(); }
    std::size_t dataSize() const override { return 1; }
    void getData(DataRecord& record, std::size_t& pos) const override;
    void setData(const DataRecord& record, std::size_t& pos) override;

    void selectAll(bool enable);
    void setText(std::string text);
    // Types `text` at the cursor as the keys would (a paste), up to the first refused character.
    void typeIn(std::string_view text);
    Validator* validator() const { return validator_.get(); }

  private:
    void handleMouse(Event& event);
    void apply(const LineText& line);
    bool canScroll(int delta) const;
    void adjust();
    int mousePos(const Event& e);
    std::unique_ptr<Validator> validator_;
};

}  // namespace talvo::tui
