// Key number (1 to 84, row by row) to the keyboard's matrix number: table A for the 84-key
// models, table B for the 4 x 4 keypad (55h where the keypad has no key).
#pragma once

#include <array>
#include <cstdint>

#include "core/keyboard_setup.h"

namespace talvo {

using MatrixTable = std::array<std::uint8_t, kKeyCount>;

const MatrixTable& keyMatrixTable(bool keypad);

// The matrix number of key n (1 to 84).
inline std::uint8_t matrixNumber(int keyNumber, bool keypad) {
    return keyMatrixTable(keypad)[static_cast<std::size_t>(keyNumber - 1)];
}
// The key slot a key frame carries: the matrix number of table A plus 1.
inline std::uint8_t keySlot(int keyNumber) {
    return static_cast<std::uint8_t>(matrixNumber(keyNumber, false) + 1);
}

}  // namespace talvo
