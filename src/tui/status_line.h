// The status line on the bottom line. Definitions cover ranges of help contexts; each has
// items with a text ("~F10~-Program Kbd", the marked part in the highlight colour) or none (a key
// only), a key and a command. Keys are taken before any view sees them; disabled commands are
// greyed and ignored.
#pragma once

#include <string>
#include <vector>

#include "tui/view.h"

namespace talvo::tui {

struct StatusItem {
    std::string text;  // empty: not drawn, the key still works
    std::uint16_t keyCode = 0;
    std::uint16_t command = 0;
};

struct StatusDef {
    std::uint16_t min = 0;
    std::uint16_t max = 0xFFFF;
    std::vector<StatusItem> items;
};

class StatusLine : public View {
  public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

    void draw() override;
    void handleEvent(Event& event) override;
    Palette getPalette() const override { return palettes::statusLine(); }
    // Follows the help context of the focused view.
    void update();
    // A hint shown after the items for a help context; none by default.
    virtual std::string hint(std::uint16_t helpCtx) const;

    std::vector<StatusDef>& definitions() { return defs_; }
    // The items shown now.
    std::vector<StatusItem>* items();
    // Replaces the text of one item of every definition and redraws.
    void setItemText(std::size_t index, std::string text);

  private:
    const StatusItem* itemAt(int x);
    std::vector<StatusDef> defs_;
    std::size_t current_ = 0;
    bool found_ = false;
    std::uint16_t shownCtx_ = 0xFFFF;
    const StatusItem* selected_ = nullptr;
};

}  // namespace talvo::tui
