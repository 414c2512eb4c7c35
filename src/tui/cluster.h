// Clusters of items with hot letters, laid out in columns: radio buttons (the value is the
// chosen item's index) and check boxes (the value is a set of bits, one per item). Each
// exchanges one number with the dialog's data record.
#pragma once

#include <string>
#include <vector>

#include "tui/view.h"

namespace talvo::tui {

class Cluster : public View {
  public:
    Cluster(const Rect& bounds, std::vector<std::string> items);

    std::uint16_t value = 0;
    int sel = 0;  // the item with the cursor
    // Items that cannot be chosen (bit i for item i).
    std::uint32_t disabledItems = 0;

    const std::vector<std::string>& items() const { return items_; }
    void handleEvent(Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    Palette getPalette() const override { return palettes::cluster(); }
    std::size_t dataSize() const override { return 1; }
    void getData(DataRecord& record, std::size_t& pos) const override;
    void setData(const DataRecord& record, std::size_t& pos) override;

    virtual bool mark(int item) const = 0;
    virtual void press(int item) = 0;
    virtual void movedTo(int item);

  protected:
    // Draws every item as `icon` (5 columns, the marker at its third) and its text.
    void drawBox(const char* icon, char marker);
    int column(int item) const;
    int row(int item) const { return size().y > 0 ? item % size().y : 0; }
    int findSel(Point p) const;

  private:
    bool enabled(int item) const { return item < 32 && !(disabledItems & (1u << item)); }
    // A click (and a drag) on an item presses it.
    void mouseDown(const Event& event);
    // Arrows move among the items and Space presses one while the cluster has the focus; a hot
    // letter (with Alt, or alone where the cluster may take it) presses its item. True when the
    // key was taken.
    bool focusedKey(const KeyData& key);
    bool hotLetterKey(const KeyData& key);
    std::vector<std::string> items_;
};

class RadioButtons : public Cluster {
  public:
    using Cluster::Cluster;
    void draw() override { drawBox(" ( ) ", '\x07'); }
    bool mark(int item) const override { return item == value; }
    void press(int item) override { value = static_cast<std::uint16_t>(item); }
    void movedTo(int item) override { value = static_cast<std::uint16_t>(item); }
    void setData(const DataRecord& record, std::size_t& pos) override;
};

class CheckBoxes : public Cluster {
  public:
    using Cluster::Cluster;
    void draw() override { drawBox(" [ ] ", 'X'); }
    bool mark(int item) const override { return item < 16 && (value & (1u << item)) != 0; }
    void press(int item) override {
        if (item < 16) value = static_cast<std::uint16_t>(value ^ (1u << item));
    }
};

}  // namespace talvo::tui
