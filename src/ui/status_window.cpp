/*
 * Shows programming progress that arrives as broadcasts, so the sender needs no pointer to the
 * window. StatusWindow owns one StatusTextView, which copies each text it receives and redraws at
 * once.
 */
#include "ui/status_window.h"

#include "core/commands.h"
#include "tui/palette.h"

namespace talvo {
namespace {

// Both texts are strings of at most 255 characters.
constexpr std::size_t kTextCapacity = 255;
// The window's normal text colour.
constexpr std::uint8_t kNormalColor = 6;
constexpr char kHighlightMark = '~';

}  // namespace

StatusTextView::StatusTextView(const tui::Rect& bounds, std::string label)
    : tui::View(bounds), label_(std::move(label)) {
    label_.resize(std::min(label_.size(), kTextCapacity));
    // Without this bit in the mask the view would not be offered the broadcasts that handleEvent()
    // waits for.
    eventMask |= tui::evBroadcast;
}

void StatusTextView::draw() {
    // Blanks the row first, so a shorter message leaves no tail of a longer one.
    writeChar(0, 0, ' ', kNormalColor, size().x);
    std::string_view shown = message_;
    const bool highlighted = !shown.empty() && shown.front() == kHighlightMark;
    if (highlighted) shown.remove_prefix(1);
    writeStr(0, 0, label_ + " [ " + std::string(shown) + " ]", kNormalColor);
    // The error colour is what the framework gives an index outside the owner's palette.
    if (highlighted) writeStrAttr(static_cast<int>(label_.size()) + 3, 0, shown, tui::kErrorAttr);
}

void StatusTextView::handleEvent(tui::Event& event) {
    if (event.what == tui::evBroadcast && event.message.command == cmdStatusMessage) {
        // The sender must pass a std::string; with a null pointer the old message stays.
        if (const auto* text = static_cast<const std::string*>(event.message.info)) {
            message_ = text->substr(0, kTextCapacity);
            drawView();
        }
        return;
    }
    tui::View::handleEvent(event);
}

StatusWindow::StatusWindow(std::string label)
    : tui::Window(tui::Rect(8, 4, 68, 9), "Status", tui::wnNoNumber) {
    flags = 0;
    growMode = 0;
    palette = tui::WindowPalette::blue;
    text_ = insert(std::make_unique<StatusTextView>(tui::Rect(2, 2, 58, 3), std::move(label)));
}

}  // namespace talvo
