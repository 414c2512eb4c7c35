// Key numbers of the kitty keyboard protocol (its "functional keys" in the private-use plane),
// and the bits of its modifier field (sent as 1 + bits).
#pragma once

#include <cstdint>

namespace talvo::kitty {

inline constexpr std::uint32_t kEscape = 27;
inline constexpr std::uint32_t kEnter = 13;
inline constexpr std::uint32_t kTab = 9;
inline constexpr std::uint32_t kBackspace = 127;
inline constexpr std::uint32_t kBackspaceCtrlH = 8;

inline constexpr std::uint32_t kCapsLock = 57358;
inline constexpr std::uint32_t kScrollLock = 57359;
inline constexpr std::uint32_t kNumLock = 57360;
inline constexpr std::uint32_t kPrintScreen = 57361;
inline constexpr std::uint32_t kPause = 57362;
inline constexpr std::uint32_t kMenu = 57363;

inline constexpr std::uint32_t kKp0 = 57399;  // to kKp0 + 9 for keypad 9
inline constexpr std::uint32_t kKpDecimal = 57409;
inline constexpr std::uint32_t kKpDivide = 57410;
inline constexpr std::uint32_t kKpMultiply = 57411;
inline constexpr std::uint32_t kKpSubtract = 57412;
inline constexpr std::uint32_t kKpAdd = 57413;
inline constexpr std::uint32_t kKpEnter = 57414;
inline constexpr std::uint32_t kKpEqual = 57415;
inline constexpr std::uint32_t kKpSeparator = 57416;
inline constexpr std::uint32_t kKpLeft = 57417;
inline constexpr std::uint32_t kKpRight = 57418;
inline constexpr std::uint32_t kKpUp = 57419;
inline constexpr std::uint32_t kKpDown = 57420;
inline constexpr std::uint32_t kKpPageUp = 57421;
inline constexpr std::uint32_t kKpPageDown = 57422;
inline constexpr std::uint32_t kKpHome = 57423;
inline constexpr std::uint32_t kKpEnd = 57424;
inline constexpr std::uint32_t kKpInsert = 57425;
inline constexpr std::uint32_t kKpDelete = 57426;
inline constexpr std::uint32_t kKpBegin = 57427;

inline constexpr std::uint32_t kLeftShift = 57441;
inline constexpr std::uint32_t kLeftControl = 57442;
inline constexpr std::uint32_t kLeftAlt = 57443;
inline constexpr std::uint32_t kLeftSuper = 57444;
inline constexpr std::uint32_t kRightShift = 57447;
inline constexpr std::uint32_t kRightControl = 57448;
inline constexpr std::uint32_t kRightAlt = 57449;
inline constexpr std::uint32_t kIsoLevel3Shift = 57453;  // AltGr, the right Alt key of many layouts
inline constexpr std::uint32_t kIsoLevel5Shift = 57454;

// The private-use range the protocol numbers its functional keys in.
inline constexpr std::uint32_t kFirstFunctional = 57344;
inline constexpr std::uint32_t kLastFunctional = 63743;

// Modifier bits.
inline constexpr std::uint32_t kModShift = 1;
inline constexpr std::uint32_t kModAlt = 2;
inline constexpr std::uint32_t kModCtrl = 4;
inline constexpr std::uint32_t kModSuper = 8;
inline constexpr std::uint32_t kModMeta = 32;
inline constexpr std::uint32_t kModCapsLock = 64;
inline constexpr std::uint32_t kModNumLock = 128;

}  // namespace talvo::kitty
