// The control sequences with which the program takes a terminal's keyboard and gives it back:
// the application keypad, the kitty keyboard protocol (asked for, pushed, popped) and the
// device-attributes query that every terminal answers, so that its answer marks the end of
// the answers to the queries before it.
#pragma once

namespace talvo::terminal {

inline constexpr char kKeypadApplication[] = "\x1b=";
inline constexpr char kKeypadNumeric[] = "\x1b>";
// "CSI ? u" asks for the kitty flags in force; "CSI c" for the device attributes.
inline constexpr char kKeyboardQueries[] = "\x1b[?u\x1b[c";
// Pushes disambiguate (1), event types (2) and all keys as escape codes (8).
inline constexpr char kKittyPush[] = "\x1b[>11u";
inline constexpr char kKittyPop[] = "\x1b[<u";

}  // namespace talvo::terminal
