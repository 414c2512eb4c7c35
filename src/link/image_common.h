// Pieces the memory images of the macro keyboards share: token codes, the pad table, the
// option flags.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

#include "core/keyboard_language.h"
#include "core/keyboard_setup.h"
#include "keys/key_code.h"

namespace talvo {

// The cells of a memory image (bytes or words), addressed from 1 with index 0 unused, with room
// past the image's end for what the key that overflows it writes: an index outside the cells
// reads 0 and writes nothing, so nothing is ever written outside them.
template <typename Cell, std::size_t Count>
struct ImageCells {
    std::array<Cell, Count> cells{};

    Cell at(int i) const { return inside(i) ? cells[static_cast<std::size_t>(i)] : Cell{0}; }
    void set(int i, Cell v) {
        if (inside(i)) cells[static_cast<std::size_t>(i)] = v;
    }

  private:
    static constexpr bool inside(int i) { return i >= 0 && static_cast<std::size_t>(i) < Count; }
};

// What translating a token needs from the setup. One-character tokens, most of any macro,
// are looked up once.
class TokenCoder {
  public:
    KeyboardLanguage language = KeyboardLanguage::usa;
    std::uint8_t keyDelay = 0;  // numeric keyDelayTime, low byte: the key byte of a Delay

    explicit TokenCoder(const KeyboardSetup& setup);
    // The code of a token (00h 00h for the empty token).
    KeyCode code(std::string_view token) const;

  private:
    mutable std::array<KeyCode, 256> single_{};
    mutable std::bitset<256> known_;
};

// Calls `f` with each token of a definition text in order; the number of tokens.
template <class F>
int forEachToken(std::string_view text, F&& f) {
    int count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == '\xF9')
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != '\xF9')
            ++i;
        if (i > start) {
            f(text.substr(start, i - start));
            ++count;
        }
    }
    return count;
}

// The low byte of a numeric option held as text (not a number counts as 0).
std::uint8_t numericOption(std::string_view text);

// Pad table: entries 1 to 10 the keys giving the digits 0 to 9, 11 Enter, 12 Esc; FFh unused.
using PadTable = std::array<std::uint8_t, 12>;
PadTable emptyPadTable();
// Records a key with Lower definition `lower` and matrix number `matrix` (a later key
// overwrites an earlier one).
void notePadKey(PadTable& pad, std::string_view lower, std::uint8_t matrix);

// Option flags: 80h, the keyboard type times 4, 02h with key click, 01h with the stripe
// reader's B/F+checksum mode.
std::uint8_t optionFlags(const KeyboardSetup& setup);

// A Lower definition that sends the key's stored keyCode unchanged.
inline bool sendsStoredCode(std::string_view lower) {
    return !lower.empty() && lower.front() == '>';
}

// The code of a plain key: the stored code for a '>' definition, else the code of its first
// token, with the delay time as the key byte of a Delay, or with the Lower repeat bit.
KeyCode plainKeyCode(const TokenCoder& coder, std::string_view lower, std::string_view storedCode,
                     std::uint8_t repeatBit);

}  // namespace talvo
