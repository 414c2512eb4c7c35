// Keys as an xterm-like terminal sends them, for the end-to-end tests that type into the
// programs.
#pragma once

namespace talvo::test {

inline constexpr const char* kEnter = "\r";
inline constexpr const char* kEsc = "\x1b";
inline constexpr const char* kF1 = "\x1bOP";
inline constexpr const char* kF2 = "\x1bOQ";
inline constexpr const char* kF3 = "\x1bOR";
inline constexpr const char* kF7 = "\x1b[18~";
inline constexpr const char* kUp = "\x1b[A";
inline constexpr const char* kDown = "\x1b[B";
inline constexpr const char* kRight = "\x1b[C";
inline constexpr const char* kLeft = "\x1b[D";
inline constexpr const char* kDel = "\x1b[3~";
// Alt and a letter: Esc, then the letter.
inline constexpr const char* kAltF =
    "\x1b"
    "f";
inline constexpr const char* kAltX =
    "\x1b"
    "x";
inline constexpr const char* kCtrlC = "\x03";
inline constexpr const char* kCtrlV = "\x16";
inline constexpr const char* kCtrlY = "\x19";
inline constexpr const char* kCtrlZ = "\x1a";

}  // namespace talvo::test
