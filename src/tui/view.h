// The view: a rectangle of the screen that draws itself into its own cells and handles events.
// Views live in groups (their owner), which stack them in z-order, keep one of them current
// (focused) and deliver events to them. Colours are palette indexes mapped through the owners.
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/cell_buffer.h"
#include "tui/command_set.h"
#include "tui/data_record.h"
#include "tui/event.h"
#include "tui/geometry.h"
#include "tui/palette.h"

namespace talvo::tui {

class Application;
class Group;

// State flags.
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfCursorIns = 0x0004;
inline constexpr std::uint16_t sfShadow = 0x0008;
inline constexpr std::uint16_t sfActive = 0x0010;
inline constexpr std::uint16_t sfSelected = 0x0020;
inline constexpr std::uint16_t sfFocused = 0x0040;
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;
inline constexpr std::uint16_t sfDefault = 0x0400;

// Options.
inline constexpr std::uint16_t ofSelectable = 0x0001;
inline constexpr std::uint16_t ofTopSelect = 0x0002;
inline constexpr std::uint16_t ofFirstClick = 0x0004;
inline constexpr std::uint16_t ofFramed = 0x0008;
inline constexpr std::uint16_t ofPreProcess = 0x0010;
inline constexpr std::uint16_t ofPostProcess = 0x0020;
inline constexpr std::uint16_t ofTileable = 0x0080;
inline constexpr std::uint16_t ofCenterX = 0x0100;
inline constexpr std::uint16_t ofCenterY = 0x0200;
inline constexpr std::uint16_t ofCentered = 0x0300;
inline constexpr std::uint16_t ofValidate = 0x0400;

// Grow modes: which edges follow a change of the owner's size.
inline constexpr std::uint8_t gfGrowLoX = 0x01;
inline constexpr std::uint8_t gfGrowLoY = 0x02;
inline constexpr std::uint8_t gfGrowHiX = 0x04;
inline constexpr std::uint8_t gfGrowHiY = 0x08;
inline constexpr std::uint8_t gfGrowAll = 0x0F;
inline constexpr std::uint8_t gfGrowRel = 0x10;

// Drag modes.
inline constexpr std::uint8_t dmDragMove = 0x01;
inline constexpr std::uint8_t dmDragGrow = 0x02;
inline constexpr std::uint8_t dmLimitLoX = 0x10;
inline constexpr std::uint8_t dmLimitLoY = 0x20;
inline constexpr std::uint8_t dmLimitHiX = 0x40;
inline constexpr std::uint8_t dmLimitHiY = 0x80;
inline constexpr std::uint8_t dmLimitAll = 0xF0;

inline constexpr Point kShadowSize{2, 1};

class View {
  public:
    explicit View(const Rect& bounds);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    std::uint16_t state = sfVisible;
    std::uint16_t options = 0;
    std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;
    std::uint16_t helpCtx = 0;
    std::uint8_t growMode = 0;
    std::uint8_t dragMode = dmLimitLoY;
    Point cursor;

    // Geometry (in the owner's coordinates unless said otherwise).
    Point origin() const { return origin_; }
    Point size() const { return size_; }
    Rect getBounds() const { return {origin_, origin_ + size_}; }
    Rect getExtent() const { return {0, 0, size_.x, size_.y}; }
    virtual void changeBounds(const Rect& bounds);
    // Moves and resizes within the size limits, updating the screen.
    void locate(Rect bounds);
    void moveTo(int x, int y);
    void growTo(int x, int y);
    virtual void sizeLimits(Point& min, Point& max) const;
    // The bounds after the owner's size changed by `delta`, by the grow mode.
    virtual void calcBounds(Rect& bounds, Point delta) const;
    Point makeGlobal(Point p) const;
    Point makeLocal(Point p) const;
    bool containsMouse(const Event& e) const;

    // State.
    bool getState(std::uint16_t flags) const { return (state & flags) == flags; }
    virtual void setState(std::uint16_t flag, bool enable);
    void show();
    void hide();
    void select();
    void makeFirst();
    // Some cell of the view can be seen on the screen.
    bool exposed() const;
    void setCursor(int x, int y);
    void showCursor() { setState(sfCursorVis, true); }

    // Drawing. A view draws into its own cells; what it does not write stays as it was.
    virtual void draw();
    void drawView();
    virtual Palette getPalette() const { return {}; }
    // The attribute a colour index of this view's palette comes to.
    Attr mapColor(std::uint8_t index) const;
    // Two indexes (low and high byte) mapped to two attributes.
    std::uint16_t getColor(std::uint16_t indexes) const;
    // Writes with colour indexes of this view's palette.
    void writeChar(int x, int y, std::uint8_t ch, std::uint8_t color, int count);
    void writeStr(int x, int y, std::string_view text, std::uint8_t color);
    // Writes with attribute bytes.
    void writeCharAttr(int x, int y, std::uint8_t ch, Attr attr, int count);
    void writeStrAttr(int x, int y, std::string_view text, Attr attr);
    void writeCell(int x, int y, Cell c);
    // Writes the first `w` cells of `line` into each of `h` rows from (x, y).
    void writeLine(int x, int y, int w, int h, const DrawBuffer& line);
    const CellBuffer& cells() const { return buf_; }

    // Events.
    virtual void handleEvent(Event& event);
    void clearEvent(Event& event);
    virtual void getEvent(Event& event);
    virtual void putEvent(const Event& event);
    // Waits for the next mouse event of `mask` or a mouse-up; false on mouse-up.
    bool mouseEvent(Event& event, std::uint16_t mask);
    virtual std::uint16_t execute();
    virtual void endModal(std::uint16_t command);
    virtual bool valid(std::uint16_t command);
    virtual std::uint16_t getHelpCtx() const;

    // The data record.
    virtual std::size_t dataSize() const { return 0; }
    virtual void getData(DataRecord& record, std::size_t& pos) const;
    virtual void setData(const DataRecord& record, std::size_t& pos);

    // The enabled-command set of this view's application. With no application every command
    // counts as enabled and changes go nowhere.
    bool commandEnabled(std::uint16_t command) const;
    void enableCommand(std::uint16_t command);
    void disableCommand(std::uint16_t command);
    void enableCommands(const CommandSet& commands);
    void disableCommands(const CommandSet& commands);
    CommandSet getCommands() const;
    void setCommands(const CommandSet& commands);
    // The application whose screen this view is on; for a view not (yet) on one, the running
    // application; nullptr when there is none.
    Application* application() const;

    Group* owner() const { return owner_; }
    // The views above and below this one in its owner's z-order.
    View* nextView() const;
    View* prevView() const;
    // The modal view this one runs under.
    View* topView();

  protected:
    // Part of this view (local coordinates) shows differently now.
    void invalidate(const Rect& local);
    // The topmost view, where drawing is put on the screen.
    View* root();
    virtual void rootInvalidate(const Rect&) {}
    virtual void rootBeginUpdate() {}
    virtual void rootEndUpdate() {}
    void beginUpdate();
    void endUpdate();
    Rect boundsWithShadow() const;

  private:
    friend class Group;
    void setBounds(const Rect& bounds);

    Group* owner_ = nullptr;
    bool isGroup_ = false;
    Point origin_;
    Point size_;
    CellBuffer buf_;
};

// Sends an event to `receiver`; returns the information pointer of a view that took it
// (cleared it), nullptr otherwise.
void* message(View* receiver, std::uint16_t what, std::uint16_t command, void* info);

}  // namespace talvo::tui
