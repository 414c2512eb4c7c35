// A view made of views: children in z-order (the first inserted at the bottom), one current
// child that has the focus, Tab order, and event delivery in three phases for keys and
// commands (pre-process, focused, post-process). Modal execution runs an event loop until a view
// ends it with a command.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tui/view.h"

namespace talvo::tui {

enum class SelectMode { normal, enter, leave };
enum class Phase { focused, preProcess, postProcess };

class Group : public View {
  public:
    explicit Group(const Rect& bounds);
    ~Group() override;

    // Puts a view on top of the others and takes ownership of it.
    template <class T>
    T* insert(std::unique_ptr<T> view) {
        T* p = view.get();
        insertOwned(std::unique_ptr<View>(std::move(view)));
        return p;
    }
    // Puts a view on top without taking ownership.
    void insertView(View* view);
    // Takes a view out; the caller gets it back when the group owned it.
    std::unique_ptr<View> remove(View* view);
    // Takes a view out and destroys it once the current event is done with (the top group of
    // the tree keeps it until then).
    void destroy(View* view);
    // Deletes the views destroyed while this group was the top of the tree (the application's
    // event fetch does it).
    void emptyTrash() { trash_.clear(); }

    // Bottom to top.
    const std::vector<View*>& children() const { return children_; }
    bool contains(const View* view) const;
    View* current() const { return current_; }
    void setCurrent(View* view, SelectMode mode);
    void selectNext(bool forwards);
    bool focusNext(bool forwards);
    void resetCurrent();
    // The topmost visible child that contains a point (local coordinates).
    View* childAt(Point p) const;
    void bringToFront(View* view);

    void draw() override;
    void redraw();
    void handleEvent(Event& event) override;
    Phase phase() const { return phase_; }
    void changeBounds(const Rect& bounds) override;
    void setState(std::uint16_t flag, bool enable) override;
    std::uint16_t getHelpCtx() const override;
    std::uint16_t execute() override;
    std::uint16_t execView(View* view);
    void endModal(std::uint16_t command) override;
    bool valid(std::uint16_t command) override;

    std::size_t dataSize() const override;
    void getData(DataRecord& record, std::size_t& pos) const override;
    void setData(const DataRecord& record, std::size_t& pos) override;
    // The whole record of the children.
    DataRecord getData() const;
    void setData(const DataRecord& record);

    // The cell shown at a point of this group (local coordinates), with the children on top.
    Cell cellAt(int x, int y) const;
    // The topmost view (a leaf, or this group) that shows at a point.
    const View* viewAt(int x, int y) const;

  protected:
    void insertOwned(std::unique_ptr<View> view);
    std::uint16_t endState_ = 0;

  private:
    void deliver(View* child, Event& event);
    void focusView(View* view, bool enable);

    std::vector<View*> children_;
    std::vector<std::unique_ptr<View>> owned_;
    // Views destroyed during an event, kept by the top group until its next event fetch.
    std::vector<std::unique_ptr<View>> trash_;
    View* current_ = nullptr;
    Phase phase_ = Phase::focused;
};

}  // namespace talvo::tui
