// BIOS key words (scan code in the high byte, character in the low byte) by name, as the
// enhanced keyboard read delivers them. Every layer names key words through these.
#pragma once

#include <cstdint>

namespace talvo {
// Being inline, the namespace lets code in talvo write kbEsc without a qualifier, as the other
// functions here do.
inline namespace key_codes {

// The low byte is the character, 1Bh here; the Alt form keeps scan code 01h and has a zero
// character.
inline constexpr std::uint16_t kbEsc = 0x011B;
inline constexpr std::uint16_t kbAltEsc = 0x0100;
// The three Backspace words share scan code 0Eh and differ only in the character, so compare whole
// words, not the high byte.
inline constexpr std::uint16_t kbBack = 0x0E08;
inline constexpr std::uint16_t kbCtrlBack = 0x0E7F;
inline constexpr std::uint16_t kbAltBack = 0x0E00;
inline constexpr std::uint16_t kbTab = 0x0F09;
inline constexpr std::uint16_t kbShiftTab = 0x0F00;
// Ctrl-Tab and Alt-Tab have codes of their own, 94h and A5h, instead of Tab's 0Fh: the high byte
// does not always name the physical key.
inline constexpr std::uint16_t kbCtrlTab = 0x9400;
inline constexpr std::uint16_t kbAltTab = 0xA500;
inline constexpr std::uint16_t kbEnter = 0x1C0D;
inline constexpr std::uint16_t kbCtrlEnter = 0x1C0A;
inline constexpr std::uint16_t kbAltEnter = 0x1C00;
inline constexpr std::uint16_t kbSpace = 0x3920;

// F1 to F10 run from 3Bh to 44h, but F11 jumps to 85h. Adding 10 steps to F1 would give 4500h, not
// 8500h.
inline constexpr std::uint16_t kbF1 = 0x3B00;
inline constexpr std::uint16_t kbF2 = 0x3C00;
inline constexpr std::uint16_t kbF3 = 0x3D00;
inline constexpr std::uint16_t kbF4 = 0x3E00;
inline constexpr std::uint16_t kbF5 = 0x3F00;
inline constexpr std::uint16_t kbF6 = 0x4000;
inline constexpr std::uint16_t kbF7 = 0x4100;
inline constexpr std::uint16_t kbF8 = 0x4200;
inline constexpr std::uint16_t kbF9 = 0x4300;
inline constexpr std::uint16_t kbF10 = 0x4400;
inline constexpr std::uint16_t kbF11 = 0x8500;
inline constexpr std::uint16_t kbF12 = 0x8600;
// Shift, Ctrl and Alt with F1 to F10 are runs of ten starting at 54h, 5Eh and 68h, so Shift-F10 is
// 54h + 9 = 5Dh. F11 and F12 again lie outside these runs.
inline constexpr std::uint16_t kbShiftF1 = 0x5400;
inline constexpr std::uint16_t kbShiftF10 = 0x5D00;
inline constexpr std::uint16_t kbShiftF12 = 0x8800;
inline constexpr std::uint16_t kbCtrlF1 = 0x5E00;
inline constexpr std::uint16_t kbCtrlF12 = 0x8A00;
inline constexpr std::uint16_t kbAltF1 = 0x6800;
inline constexpr std::uint16_t kbAltF3 = 0x6A00;
inline constexpr std::uint16_t kbAltF12 = 0x8C00;

// These words have a zero character. The keypad shares their scan codes and puts a digit in the
// low byte under Num Lock: 4700h is Home, 4737h is keypad 7.
inline constexpr std::uint16_t kbHome = 0x4700;
inline constexpr std::uint16_t kbUp = 0x4800;
inline constexpr std::uint16_t kbPgUp = 0x4900;
inline constexpr std::uint16_t kbLeft = 0x4B00;
inline constexpr std::uint16_t kbCenter = 0x4C00;
inline constexpr std::uint16_t kbRight = 0x4D00;
inline constexpr std::uint16_t kbEnd = 0x4F00;
inline constexpr std::uint16_t kbDown = 0x5000;
inline constexpr std::uint16_t kbPgDn = 0x5100;
inline constexpr std::uint16_t kbIns = 0x5200;
inline constexpr std::uint16_t kbDel = 0x5300;
// The Ctrl forms have no fixed distance from the plain ones: Left goes from 4Bh to 73h, Right from
// 4Dh to 74h. They have to be looked up, not computed.
inline constexpr std::uint16_t kbCtrlLeft = 0x7300;
inline constexpr std::uint16_t kbCtrlRight = 0x7400;
inline constexpr std::uint16_t kbCtrlEnd = 0x7500;
inline constexpr std::uint16_t kbCtrlPgDn = 0x7600;
inline constexpr std::uint16_t kbCtrlHome = 0x7700;
inline constexpr std::uint16_t kbCtrlPgUp = 0x8400;
inline constexpr std::uint16_t kbCtrlUp = 0x8D00;
inline constexpr std::uint16_t kbCtrlDown = 0x9100;
inline constexpr std::uint16_t kbCtrlIns = 0x9200;
inline constexpr std::uint16_t kbCtrlDel = 0x9300;
// The Alt forms here are the plain scan code plus 50h: Home 47h becomes 97h, Del 53h becomes A3h.
inline constexpr std::uint16_t kbAltHome = 0x9700;
inline constexpr std::uint16_t kbAltUp = 0x9800;
inline constexpr std::uint16_t kbAltLeft = 0x9B00;
inline constexpr std::uint16_t kbAltDel = 0xA300;

// The numeric keypad: the operator keys and keypad Enter, and the digit keys with Num Lock on.
inline constexpr std::uint16_t kbPadStar = 0x372A;
// The low byte is the typed character, as on the main block, but the scan code differs: the main
// minus key has 0Ch, this one 4Ah.
inline constexpr std::uint16_t kbPadMinus = 0x4A2D;
inline constexpr std::uint16_t kbPadPlus = 0x4E2B;
// E0h stands in place of a scan code here. The word differs from kbEnter though both carry 0Dh, so
// code that accepts Enter from either key must test both.
inline constexpr std::uint16_t kbPadEnter = 0xE00D;
inline constexpr std::uint16_t kbPadSlash = 0xE02F;
inline constexpr std::uint16_t kbCtrlPadEnter = 0xE00A;
inline constexpr std::uint16_t kbAltPadEnter = 0xA600;
inline constexpr std::uint16_t kbCtrlPadSlash = 0x9500;
inline constexpr std::uint16_t kbPad7 = 0x4737;
inline constexpr std::uint16_t kbPad8 = 0x4838;
inline constexpr std::uint16_t kbPad5 = 0x4C35;
inline constexpr std::uint16_t kbPad0 = 0x5230;
inline constexpr std::uint16_t kbPadDot = 0x532E;

inline constexpr std::uint16_t kbAltR = 0x1300;
inline constexpr std::uint16_t kbAltX = 0x2D00;
// A Ctrl-letter word joins the letter's scan code with its place in the alphabet: C is 2Eh and 3,
// giving 2E03h; Z is 2Ch and 26, giving 2C1Ah.
inline constexpr std::uint16_t kbCtrlA = 0x1E01;
inline constexpr std::uint16_t kbCtrlC = 0x2E03;
inline constexpr std::uint16_t kbCtrlV = 0x2F16;
inline constexpr std::uint16_t kbCtrlX = 0x2D18;
inline constexpr std::uint16_t kbCtrlY = 0x1519;
inline constexpr std::uint16_t kbCtrlZ = 0x2C1A;
inline constexpr std::uint16_t kbAltA = 0x1E00;
// Alt with a digit does not use the digit key's own scan code: the 1 key is 02h, but Alt-1 is 78h.
inline constexpr std::uint16_t kbAlt1 = 0x7800;
inline constexpr std::uint16_t kbAlt0 = 0x8100;
// Minus and equals continue the run after Alt-0 (81h). altKeyChar gives 0 for both, as it covers
// letters and digits only.
inline constexpr std::uint16_t kbAltMinus = 0x8200;
inline constexpr std::uint16_t kbAltEqual = 0x8300;
// The same value as kbSpace: the word alone cannot tell the two apart, and a switch cannot have a
// case for each. The modifiers must decide.
inline constexpr std::uint16_t kbAltSpace = 0x3920;

// Alt with the other letters and digits (the hot keys of menus and dialogs).
inline constexpr std::uint16_t kbAltB = 0x3000;
// Letter codes follow the keyboard rows, not the alphabet, so kbAltA plus one step is Alt-S
// (1F00h), not Alt-B (3000h).
inline constexpr std::uint16_t kbAltC = 0x2E00;
inline constexpr std::uint16_t kbAltD = 0x2000;
inline constexpr std::uint16_t kbAltE = 0x1200;
inline constexpr std::uint16_t kbAltF = 0x2100;
inline constexpr std::uint16_t kbAltG = 0x2200;
inline constexpr std::uint16_t kbAltH = 0x2300;
inline constexpr std::uint16_t kbAltI = 0x1700;
inline constexpr std::uint16_t kbAltJ = 0x2400;
inline constexpr std::uint16_t kbAltK = 0x2500;
inline constexpr std::uint16_t kbAltL = 0x2600;
inline constexpr std::uint16_t kbAltM = 0x3200;
inline constexpr std::uint16_t kbAltN = 0x3100;
inline constexpr std::uint16_t kbAltO = 0x1800;
inline constexpr std::uint16_t kbAltP = 0x1900;
inline constexpr std::uint16_t kbAltQ = 0x1000;
inline constexpr std::uint16_t kbAltS = 0x1F00;
inline constexpr std::uint16_t kbAltT = 0x1400;
inline constexpr std::uint16_t kbAltU = 0x1600;
inline constexpr std::uint16_t kbAltV = 0x2F00;
inline constexpr std::uint16_t kbAltW = 0x1100;
inline constexpr std::uint16_t kbAltY = 0x1500;
inline constexpr std::uint16_t kbAltZ = 0x2C00;
inline constexpr std::uint16_t kbAlt2 = 0x7900;
inline constexpr std::uint16_t kbAlt3 = 0x7A00;
inline constexpr std::uint16_t kbAlt4 = 0x7B00;
inline constexpr std::uint16_t kbAlt5 = 0x7C00;
inline constexpr std::uint16_t kbAlt6 = 0x7D00;
inline constexpr std::uint16_t kbAlt7 = 0x7E00;
inline constexpr std::uint16_t kbAlt8 = 0x7F00;
inline constexpr std::uint16_t kbAlt9 = 0x8000;

// The upper-case letter or digit an Alt+key word stands for; 0 when it is none.
char altKeyChar(std::uint16_t keyCode);
// The Alt+key word for a letter or digit; 0 when there is none.
std::uint16_t altKeyCode(char ch);
// The scan code of the key that types an ASCII character on a US keyboard; 0 when none.
std::uint8_t scanCodeOf(char ch);

}  // namespace key_codes
}  // namespace talvo
