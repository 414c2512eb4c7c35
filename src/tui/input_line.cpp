/*
 * Puts a one-line text field on the screen and turns keys, pastes and mouse drags into changes of
 * its text, cursor and selection. Keys and pastes are copied into a LineText, changed there by
 * editLine or typeText, and stored back by apply, so the editing rules need no view. All positions
 * are indexes into data. The character at firstPos stands in column 1, because column 0 is kept
 * for the left scroll mark; draw, adjust and mousePos must agree on that offset.
 */
#include "tui/input_line.h"

#include "platform/key_codes.h"
#include "tui/commands.h"

namespace talvo::tui {

InputLine::InputLine(const Rect& bounds, std::size_t aMaxLen, std::unique_ptr<Validator> validator)
    : View(bounds), maxLen(aMaxLen), validator_(std::move(validator)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    eventMask |= evPaste;
}

void InputLine::setText(std::string text) {
    // Cut before storing, so data stays within maxLen; selectAll then replaces cursor and scroll
    // positions that belonged to the old text.
    if (text.size() > maxLen) text.resize(maxLen);
    data = std::move(text);
    selectAll(true);
}

void InputLine::draw() {
    const Attr color = mapColor((state & sfFocused) ? 2 : 1);
    DrawBuffer b(size().x);
    b.moveChar(0, ' ', color, size().x);
    // substr throws when its start lies past the end, and data is public, so it can shrink without
    // adjust having run.
    if (firstPos < static_cast<int>(data.size()))
        b.moveStr(1, std::string_view(data).substr(static_cast<std::size_t>(firstPos)), color,
                  size().x - 2);
    if (canScroll(1)) b.moveChar(size().x - 1, 0x10, mapColor(4), 1);
    if (state & sfSelected) {
        if (canScroll(-1)) b.moveChar(0, 0x11, mapColor(4), 1);
        // The selection in visible columns: with width 10, firstPos 3 and selection 2 to 8 this
        // gives 0 and 5, so five cells from column 1 are coloured.
        const int selLeft = std::max(0, selStart - firstPos),
                  selRight = std::min(size().x - 2, selEnd - firstPos);
        if (selLeft < selRight) b.moveChar(selLeft + 1, 0, mapColor(3), selRight - selLeft);
    }
    writeLine(0, 0, size().x, size().y, b);
    setCursor(curPos - firstPos + 1, 0);
}

bool InputLine::canScroll(int delta) const {
    if (delta < 0) return firstPos > 0;
    // Two columns are reserved for the marks: at width 10 and firstPos 0, eight characters fit and
    // a ninth makes this true.
    return static_cast<int>(data.size()) - firstPos + 2 > size().x;
}

void InputLine::adjust() {
    const int len = static_cast<int>(data.size());
    curPos = std::clamp(curPos, 0, len);
    if (firstPos > curPos) firstPos = curPos;
    // The smallest firstPos that keeps the cursor inside the view: width 10 and curPos 12 give 4,
    // which puts the cursor in column 9, the last one.
    const int i = curPos - size().x + 2;
    if (firstPos < i) firstPos = i;
    firstPos = std::max(0, firstPos);
}

void InputLine::selectAll(bool enable) {
    selStart = 0;
    selEnd = enable ? static_cast<int>(data.size()) : 0;
    curPos = selEnd;
    firstPos = std::max(0, curPos - size().x + 2);
    drawView();
}

void InputLine::setState(std::uint16_t flag, bool enable) {
    View::setState(flag, enable);
    if (flag == sfSelected || (flag == sfActive && (state & sfSelected)))
        selectAll(enable);
    else if (flag == sfFocused)
        drawView();
}

int InputLine::mousePos(const Event& e) {
    const Point m = makeLocal(e.mouse.where);
    return std::clamp(std::max(m.x, 1) + firstPos - 1, 0, static_cast<int>(data.size()));
}

void InputLine::handleEvent(Event& event) {
    View::handleEvent(event);
    if (!(state & sfSelected)) return;
    if (event.what == evMouseDown) {
        handleMouse(event);
    } else if (event.what == evKeyDown) {
        LineText line{data, curPos, selStart, selEnd, (state & sfCursorIns) != 0};
        // An ignored key leaves the event uncleared for other views, and the edited copy is
        // dropped.
        if (editLine(line, event.keyDown, maxLen, validator_.get()) == LineKey::ignored) return;
        apply(line);
        clearEvent(event);
    } else if (event.what == evPaste) {
        // Typed as the keys would type it, up to the first line end; a paste too long for the
        // terminal input types nothing.
        if (!event.paste.tooLong) typeIn(event.paste.text);
        clearEvent(event);
    }
}

void InputLine::typeIn(std::string_view text) {
    LineText line{data, curPos, selStart, selEnd, (state & sfCursorIns) != 0};
    typeText(line, text, maxLen, validator_.get());
    apply(line);
}

void InputLine::apply(const LineText& line) {
    data = line.text;
    curPos = line.cursor;
    selStart = line.selStart;
    selEnd = line.selEnd;
    // sfCursorIns keeps the overwrite mode between keys; Ins flips it in the copy only, so it is
    // carried back here.
    if (line.overwrite != ((state & sfCursorIns) != 0)) setState(sfCursorIns, line.overwrite);
    adjust();
    drawView();
}

void InputLine::handleMouse(Event& event) {
    const Point m = makeLocal(event.mouse.where);
    if (canScroll(-1) && m.x < 1) {
        --firstPos;
    } else if (canScroll(1) && m.x >= size().x - 1) {
        ++firstPos;
    } else {
        // A click puts the cursor there; dragging selects.
        const int anchor = mousePos(event);
        curPos = anchor;
        selStart = selEnd = anchor;
        Event e = event;
        while (mouseEvent(e, evMouseMove | evMouseAuto)) {
            curPos = mousePos(e);
            // The anchor stays fixed, so dragging from 5 back to 2 selects 2 to 5.
            selStart = std::min(anchor, curPos);
            selEnd = std::max(anchor, curPos);
            adjust();
            drawView();
        }
    }
    adjust();
    drawView();
    clearEvent(event);
}

bool InputLine::valid(std::uint16_t command) {
    if (!validator_) return true;
    if (command == cmdValid) return true;  // the validator itself is usable
    // Cancel passes even with text the validator refuses, so a dialog can still be left.
    if (command != cmdCancel && !validator_->validate(data)) {
        select();
        return false;
    }
    return true;
}

void InputLine::getData(DataRecord& record, std::size_t& pos) const {
    if (pos < record.size()) record[pos] = data;
    // Advances even when the record is too short, so the views after this one keep their own
    // slots.
    ++pos;
}

void InputLine::setData(const DataRecord& record, std::size_t& pos) {
    if (pos < record.size()) {
        data = asText(record[pos]);
        if (data.size() > maxLen) data.resize(maxLen);
    }
    ++pos;
    selectAll(true);
}

}  // namespace talvo::tui
