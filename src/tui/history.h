// History lists kept for the run, one per id: the texts confirmed in input lines that carry
// that id, newest first. The history button beside such a line (▐↓▌, or Down in the line) opens
// the list and puts the chosen text into the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tui/input_line.h"
#include "tui/view.h"

namespace talvo::tui {

void historyAdd(std::uint16_t id, const std::string& text);
const std::vector<std::string>& historyList(std::uint16_t id);
void historyClear();

class History : public View {
  public:
    History(const Rect& bounds, InputLine* link, std::uint16_t historyId);
    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override { return palettes::history(); }

  private:
    void open();
    InputLine* link_;
    std::uint16_t id_;
};

}  // namespace talvo::tui
