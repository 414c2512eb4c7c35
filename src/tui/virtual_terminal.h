// The test terminal: a cell buffer the tests read, scripted input (events, raw bytes through
// the real decoder, or actions run when reached) and a virtual clock that moves only when the
// program waits. Each sleep of a poll takes one step of the script, as input that came while the
// program slept, so the wait hook runs (and the application presents) before every step.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/clock.h"
#include "tui/terminal.h"

namespace talvo::tui {

class VirtualTerminal final : public Terminal {
  public:
    explicit VirtualTerminal(VirtualClock& clock, int width = 80, int height = 25);

    Point size() override { return size_; }
    void present(const CellBuffer& cells, const CursorState& cursor) override;
    void suspend() override { ++suspends_; }
    void resume() override {
        ++resumes_;
        encoder_.invalidate();
    }
    Clock& clock() override { return clock_; }
    // Copies are kept: the last one, and how many came.
    void copyToClipboard(std::string_view text) override {
        clipboard_ = text;
        ++copies_;
    }
    const std::string& clipboard() const { return clipboard_; }
    int copies() const { return copies_; }
    // The scripted terminal speaks the kitty keyboard protocol.
    void setKittyKeyboard(bool on) { decoder_.setKittyMode(on); }

    // Script. Each step is taken by one poll, in order.
    void key(std::uint16_t code, std::uint8_t mods = 0);
    void keys(std::initializer_list<std::uint16_t> codes);
    // Typed text (CP437), one key per character.
    void type(std::string_view text);
    void bytes(std::string_view raw);  // through the input decoder
    void mouse(MouseAction action, int x, int y, std::uint8_t buttons = kMouseLeft);
    void click(int x, int y);  // press and release of the left button
    void action(std::function<void()> fn);
    // Nothing comes for `ms` of virtual time: polls sleep through it (a poll with a shorter
    // time-out uses part of it), and the next step follows once it is over.
    void pause(std::uint32_t ms);
    void event(const InputEvent& e);
    void setShiftFlags(std::uint8_t flags, std::uint8_t flags2) {
        decoder_.setShiftFlags(flags, flags2);
    }
    bool scriptDone() const { return script_.empty(); }
    // Called when the program waits after the script has run out (a test that forgot to end
    // its dialog); by default it throws, so such a test fails instead of hanging.
    std::function<void()> onStarved;
    // Called after each present with the screen as it now shows.
    std::function<void(const CellBuffer&)> onPresent;

    // The next poll ends at once, as a real terminal's wait ends on a resize.
    void resize(int width, int height) {
        size_ = {width, height};
        resized_ = true;
    }
    // The features the byte counts assume (by default xterm's: erase, repeat, 256 colours).
    void setFeatures(TerminalFeatures features) { encoder_.setFeatures(features); }

    // What the screen shows.
    const CellBuffer& cells() const { return cells_; }
    const CursorState& cursor() const { return cursor_; }
    std::string text(int row) const;                  // one row's characters
    std::string text(int x, int y, int width) const;  // part of a row
    Attr attr(int x, int y) const { return cells_.at(x, y).attr; }

    // Bytes an ANSI terminal would have been sent for every present so far.
    std::size_t bytesSent() const { return bytesSent_; }
    std::size_t lastPresentBytes() const { return lastBytes_; }
    // Frames presented so far.
    int presents() const { return presents_; }
    // Sleeps so far (waits with any time-out but 0): each is a wake-up of a real program.
    std::size_t sleeps() const { return sleeps_; }
    int suspends() const { return suspends_; }
    int resumes() const { return resumes_; }

  private:
    Woken waitForInput(std::uint32_t waitMs) override;
    bool takeNews() override { return std::exchange(resized_, false); }
    // The script has run out while the program waits.
    Woken starve(std::uint32_t waitMs);

    struct Pause {
        std::uint32_t ms;
        std::optional<std::uint64_t> until;  // set when the script reaches it
    };
    using Step = std::variant<InputEvent, std::string, std::function<void()>, Pause>;
    VirtualClock& clock_;
    Point size_;
    CellBuffer cells_;
    CursorState cursor_;
    ScreenEncoder encoder_;
    std::deque<Step> script_;
    std::size_t bytesSent_ = 0;
    std::size_t lastBytes_ = 0;
    int presents_ = 0;
    std::size_t sleeps_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
    int starved_ = 0;
    bool resized_ = false;
    std::string clipboard_;
    int copies_ = 0;
};

}  // namespace talvo::tui
