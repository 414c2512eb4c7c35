// Terminal input bytes to key and mouse events. Understands the sequences of xterm, VT220,
// rxvt and the Linux console with their Shift, Ctrl and Alt variants, Alt as an Esc prefix,
// SGR (1006) and X10 mouse reports, and the kitty keyboard protocol (press, repeat, release,
// lone modifiers, lock keys, keypad keys). Keeps the BIOS shift-flag bytes up to date. Pure: time
// comes in with the bytes, so a lone Esc is told from the start of a sequence by a deadline.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tui/input_event.h"

namespace talvo::tui {

class InputDecoder {
  public:
    // `escapeTimeoutMs`: how long an Esc (or an unfinished sequence) waits for the rest.
    explicit InputDecoder(std::uint32_t escapeTimeoutMs = 50) : escapeTimeoutMs_(escapeTimeoutMs) {}

    void feed(std::string_view bytes, std::uint64_t nowMs);
    // Resolves a waiting Esc or unfinished sequence once its deadline has passed.
    void expire(std::uint64_t nowMs);
    // When the bytes kept back must be resolved; nullopt when none wait.
    std::optional<std::uint64_t> deadline() const;

    bool next(InputEvent& event);
    bool pending() const { return !events_.empty(); }

    // The kitty keyboard protocol is on: modifiers and locks are tracked from its reports.
    void setKittyMode(bool on) { kitty_ = on; }
    bool kittyMode() const { return kitty_; }

    std::uint8_t shiftFlags() const { return flags_; }
    std::uint8_t shiftFlags2() const { return flags2_; }
    // Sets the lock states (for example from the terminal's LEDs, or a test).
    void setShiftFlags(std::uint8_t flags, std::uint8_t flags2) {
        flags_ = flags, flags2_ = flags2;
    }

  private:
    enum class Parse { done, incomplete, invalid };
    Parse parseOne(std::size_t& pos, bool final);
    Parse parseEscape(std::size_t& pos, bool final);
    Parse parseCsi(std::size_t start, std::size_t& pos, std::uint8_t extraMods);
    Parse parseSs3(std::size_t start, std::size_t& pos, std::uint8_t extraMods);
    void csiSequence(std::string_view params, char final, std::uint8_t extraMods);
    void kittyKey(std::uint32_t key, std::uint8_t mods, KeyAction action);
    void legacyFunctionKey(int number, std::uint8_t mods);
    void mouseReport(int b, int x, int y, bool release);
    void pushKey(std::uint16_t code, std::uint8_t mods, bool keypad = false,
                 KeyAction action = KeyAction::press, bool modifierKey = false);
    void pushChar(char32_t ch, std::uint8_t mods);
    void syncKittyLocks(std::uint32_t rawMods);
    void syncHeld(std::uint8_t mods);
    std::uint8_t eventShift(std::uint8_t mods) const;

    std::uint32_t escapeTimeoutMs_;
    std::string buffer_;
    std::uint64_t lastFeedMs_ = 0;
    std::deque<InputEvent> events_;
    bool kitty_ = false;
    std::uint8_t flags_ = 0;
    std::uint8_t flags2_ = 0;
    std::uint8_t mouseButtons_ = 0;
    std::uint8_t rightCtrl_ = 0;  // kitty: the right Ctrl and Alt keys held
    std::uint8_t rightAlt_ = 0;
};

// The key word of a named key with modifiers (kMod* bits); 0 when the BIOS has none.
enum class NamedKey : std::uint8_t {
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    home,
    up,
    pgUp,
    left,
    center,
    right,
    end,
    down,
    pgDn,
    ins,
    del,
    enter,
    esc,
    tab,
    backspace,
    padStar,
    padMinus,
    padPlus,
    padSlash,
    padEnter,
};
std::uint16_t namedKeyCode(NamedKey key, std::uint8_t mods);
// The key word of a character typed with modifiers (US keyboard scan codes); 0 when none.
std::uint16_t charKeyCode(unsigned char cp437, std::uint8_t mods);

}  // namespace talvo::tui
