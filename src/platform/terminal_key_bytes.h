// The bytes an xterm-like terminal (application keypad mode, normal cursor keys) sends for a
// keystroke word: what a program typing into a terminal writes so that the program reading it
// gets that word back through the input decoder.
#pragma once

#include <cstdint>
#include <string>

namespace talvo {

// Empty for a word no terminal sends as bytes (a lone Shift, Ctrl or Alt, the lock keys).
std::string terminalKeyBytes(std::uint16_t word);

}  // namespace talvo
