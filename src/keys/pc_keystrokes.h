// What a PC makes of the key codes a programmable keyboard types, and the way back: the
// keystroke word the PC's keyboard service delivers for a code under a national layout, the key
// name a code has in the key-name tables, and the name of a keystroke word as people read it.
// The simulated keyboard types and names its keys through this; the check of a programmed
// keyboard compares what was typed with what a definition should type through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/keyboard_language.h"
#include "keys/key_code.h"

namespace talvo {

// The keystroke word (scan code high, character low, as the enhanced read gives it; a lone
// Shift, Ctrl, Alt, Num Lock or Scroll Lock as the capture's shift pseudo-keystroke FFxxh) a PC
// whose keyboard layout is `layout` (a keyboard language, 0 USA to 8 POLISH) gets when the
// keyboard types `code`. nullopt when the PC sees no keystroke: the Delay pseudo-key, the
// keyboard's own Func keys and special functions, Caps Lock, a code no key has. Keypad digit
// keys come with Num Lock on.
std::optional<std::uint16_t> pcKeystroke(KeyCode code, KeyboardLanguage layout);

// The keystroke a definition's token should give on a PC whose layout matches the keyboard
// language: a printable character stands for itself; any other token for the keystroke of its
// code. nullopt for a token the PC sees nothing of.
std::optional<std::uint16_t> expectedKeystroke(std::string_view token, KeyboardLanguage language);

// The same key, as the check compares: characters by the character (the scan code differs
// between keyboard sources and layouts), a numeric-keypad key by its key (with Num Lock on or
// off alike), every other key by its word.
bool sameKeystroke(std::uint16_t expected, std::uint16_t typed);

// The key name of a code: the word names where the tables hold several for one code (Enter,
// Up, Spc, LShft, Func1), then the national table of `language`, the main table, a capital
// letter, and names with one prefix (AltF4, ^A, ShF1, #Enter); always one that `nameToKeyCode`
// turns back into the code. "Delay" for a Delay whatever its time. Empty when no name gives it.
std::string keyCodeName(KeyCode code, KeyboardLanguage language);

// A key name in the bracket form of keys files: `[[` for the left bracket, a character as
// itself, any other name between brackets.
std::string bracketToken(std::string_view name);

// The name of a typed keystroke word for people: the key name the capture gives it, with the
// word names for Enter and the arrows, the keypad keys by their keypad names and the space bar
// as a blank.
std::string keystrokeToken(std::uint16_t word);

}  // namespace talvo
