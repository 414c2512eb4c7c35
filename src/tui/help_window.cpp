/*
 * Shows help topics in a scrolling view, puts that view in a window and runs the window modally.
 * The viewer's state is its context, chosen reference, scroll offset and a stack of earlier
 * contexts; switchTo resets the first three together and scrollTo keeps the offset and scroll bars
 * in step. Keys, clicks and scroll bar broadcasts reach these two through handleEvent. showHelp
 * loads the file before creating the window, since the viewer keeps a reference to it and not a
 * copy.
 */
#include "tui/help_window.h"

#include "platform/key_codes.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace talvo::tui {

HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                       const HelpFile& file, std::uint16_t context)
    : View(bounds),
      hScrollBar_(hScrollBar),
      vScrollBar_(vScrollBar),
      file_(file),
      context_(context) {
    options |= ofSelectable;
    // Scroll bar changes arrive as broadcasts, which handleEvent turns into scrolling.
    eventMask |= evBroadcast;
    growMode = gfGrowHiX | gfGrowHiY;
    // The first topic is opened without remembering, so the back stack starts empty.
    switchTo(context, false);
}

void HelpViewer::switchTo(std::uint16_t context, bool remember) {
    // Must run before context_ is overwritten, as it saves the topic being left.
    if (remember) back_.push_back(context_);
    context_ = context;
    selected_ = topic().refs.empty() ? -1 : 0;
    delta_ = {0, 0};
    int width = 0;
    for (const auto& l : topic().lines)
        width = std::max(width, static_cast<int>(l.size()));
    const int lines = static_cast<int>(topic().lines.size());
    if (vScrollBar_)
        vScrollBar_->setParams(0, 0, std::max(0, lines - size().y), std::max(1, size().y - 1), 1);
    if (hScrollBar_)
        hScrollBar_->setParams(0, 0, std::max(0, width - size().x), std::max(1, size().x - 1), 1);
    drawView();
}

void HelpViewer::draw() {
    const Attr normal = mapColor(1), keyword = mapColor(2), selectedColor = mapColor(3);
    const HelpTopic& t = topic();
    for (int y = 0; y < size().y; ++y) {
        DrawBuffer b(size().x);
        // Rows beyond the end of the topic are filled too, so no text of a longer topic remains
        // there.
        b.moveChar(0, ' ', normal, size().x);
        const int line = y + delta_.y;
        if (line < static_cast<int>(t.lines.size())) {
            const std::string& s = t.lines[static_cast<std::size_t>(line)];
            if (delta_.x < static_cast<int>(s.size()))
                b.moveStr(0, std::string_view(s).substr(static_cast<std::size_t>(delta_.x)),
                          normal);
            for (int i = 0; i < static_cast<int>(t.refs.size()); ++i) {
                const CrossRef& r = t.refs[static_cast<std::size_t>(i)];
                if (r.line != line) continue;
                // Colours go on after the text, at positions shifted by the scroll offset: a
                // keyword at column 10 with delta_.x = 4 starts at column 6.
                for (int k = 0; k < r.length; ++k)
                    b.putAttribute(r.column + k - delta_.x,
                                   i == selected_ ? selectedColor : keyword);
            }
        }
        writeLine(0, y, size().x, 1, b);
    }
}

void HelpViewer::scrollTo(Point d) {
    const int lines = static_cast<int>(topic().lines.size());
    d.y = std::clamp(d.y, 0, std::max(0, lines - size().y));
    d.x = std::max(0, d.x);
    if (d == delta_) return;
    // Stored before the bars are set: if a bar answers with a change broadcast, the resulting
    // scrollTo finds the same offset and returns.
    delta_ = d;
    if (vScrollBar_) vScrollBar_->setValue(d.y);
    if (hScrollBar_) hScrollBar_->setValue(d.x);
    drawView();
}

void HelpViewer::makeSelectedVisible() {
    if (selected_ < 0) return;
    const CrossRef& r = topic().refs[static_cast<std::size_t>(selected_)];
    Point d = delta_;
    if (r.line < d.y) d.y = r.line;
    if (r.line >= d.y + size().y) d.y = r.line - size().y + 1;
    if (r.column < d.x) d.x = r.column;
    if (r.column + r.length > d.x + size().x) d.x = r.column + r.length - size().x;
    scrollTo(d);
}

void HelpViewer::handleEvent(Event& event) {
    View::handleEvent(event);
    const auto& refs = topic().refs;
    const int n = static_cast<int>(refs.size());
    if (event.what == evKeyDown) {
        const std::uint16_t k = event.keyDown.keyCode;
        switch (k) {
            case kbTab:
            case kbShiftTab:
                if (n > 0) {
                    // Adding n before the last remainder keeps the result from going negative:
                    // with three references, Shift-Tab from 0 gives (-1 + 3) % 3 = 2.
                    selected_ = ((selected_ + (k == kbTab ? 1 : -1)) % n + n) % n;
                    makeSelectedVisible();
                    // scrollTo draws nothing when the offset is unchanged, yet the highlight has
                    // moved.
                    drawView();
                }
                break;
            case kbEnter:
                if (selected_ >= 0 && selected_ < n)
                    switchTo(refs[static_cast<std::size_t>(selected_)].target);
                break;
            case kbBack:
                if (!back_.empty()) {
                    const std::uint16_t c = back_.back();
                    back_.pop_back();
                    // Going back is not remembered, otherwise the topic just left would be pushed
                    // and Backspace would swing between two topics.
                    switchTo(c, false);
                }
                break;
            case kbUp:
                scrollTo({delta_.x, delta_.y - 1});
                break;
            case kbDown:
                scrollTo({delta_.x, delta_.y + 1});
                break;
            case kbLeft:
                scrollTo({delta_.x - 1, delta_.y});
                break;
            case kbRight:
                scrollTo({delta_.x + 1, delta_.y});
                break;
            case kbPgUp:
                scrollTo({delta_.x, delta_.y - size().y + 1});
                break;
            case kbPgDn:
                scrollTo({delta_.x, delta_.y + size().y - 1});
                break;
            case kbHome:
            case kbCtrlPgUp:
                scrollTo({0, 0});
                break;
            case kbEnd:
            case kbCtrlPgDn:
                // One past the last line is more than the offset can be; scrollTo clamps it to the
                // last full page.
                scrollTo({0, static_cast<int>(topic().lines.size())});
                break;
            default:
                // Unknown keys leave uncleared for other views. The keys above are used up even
                // when they change nothing, such as Tab in a topic without references.
                return;
        }
        clearEvent(event);
    } else if (event.what == evMouseDown) {
        // Adding the offset turns a position in the view into a line and column of the topic, the
        // units CrossRef uses.
        const Point p = makeLocal(event.mouse.where) + delta_;
        for (int i = 0; i < n; ++i) {
            const CrossRef& r = refs[static_cast<std::size_t>(i)];
            if (r.line == p.y && p.x >= r.column && p.x < r.column + r.length) {
                selected_ = i;
                drawView();
                switchTo(r.target);
                break;
            }
        }
        clearEvent(event);
    } else if (event.what == evBroadcast && event.message.command == cmdScrollBarChanged) {
        // The second test matters when there is no bar: a null info would otherwise match the null
        // pointer and value would be read through it.
        if (event.message.info == vScrollBar_ && vScrollBar_)
            scrollTo({delta_.x, vScrollBar_->value});
        else if (event.message.info == hScrollBar_ && hScrollBar_)
            scrollTo({hScrollBar_->value, delta_.y});
    }
}

HelpWindow::HelpWindow(const HelpFile& file, std::uint16_t context)
    : Window(Rect(0, 0, 50, 18), "Help") {
    options |= ofCentered;
    // The bars come first because the viewer's constructor sets their ranges. In this 50 by 18
    // window the vertical bar takes column 49, rows 1 to 16, and the horizontal one row 17,
    // columns 18 to 47.
    auto* v = insert(std::make_unique<ScrollBar>(Rect(size().x - 1, 1, size().x, size().y - 1)));
    auto* h = insert(std::make_unique<ScrollBar>(Rect(18, size().y - 1, size().x - 2, size().y)));
    viewer_ = insert(std::make_unique<HelpViewer>(interior(), h, v, file, context));
    viewer_->select();
}

void HelpWindow::handleEvent(Event& event) {
    Window::handleEvent(event);
    // Esc and the two commands end the window only when it runs modally; otherwise they are left
    // as Window::handleEvent returned them.
    if ((state & sfModal) && ((event.what == evKeyDown && event.keyDown.keyCode == kbEsc) ||
                              (event.what == evCommand && (event.message.command == cmdCancel ||
                                                           event.message.command == cmdClose)))) {
        endModal(cmdCancel);
        clearEvent(event);
    }
}

}  // namespace talvo::tui

#include "tui/application.h"

namespace talvo::tui {

bool showHelp(talvo::FileSystem& files, std::string_view fileName, std::uint16_t context) {
    const auto file = HelpFile::load(files, fileName);
    if (!file) return false;
    Application* app = Application::current();
    // The result tells only whether the file could be read, so without an application it is true
    // though nothing is shown.
    if (!app) return true;
    app->init();
    HelpWindow w(*file, context);
    // On top of everything, an open menu box included, centred on the desktop.
    if (const Desktop* d = app->desktop()) {
        // With the flag set, insertView would centre the window on the whole application and undo
        // this position. For a desktop from (0, 1) to (80, 24), the window lands at x = (80 - 50)
        // / 2 = 15 and y = 1 + (23 - 18) / 2 = 3.
        w.options &= static_cast<std::uint16_t>(~ofCentered);
        const Rect area = d->getBounds();
        w.moveTo(area.a.x + (area.width() - w.size().x) / 2,
                 area.a.y + (area.height() - w.size().y) / 2);
    }
    // The window lives on the stack; execView inserts it without taking ownership and takes it out
    // again before returning.
    app->execView(&w);
    return true;
}

}  // namespace talvo::tui
