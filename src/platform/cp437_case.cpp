/*
 * Changes case through two 256-entry tables built at compile time, so each call is a single array
 * lookup. Both tables start as the identity and then overwrite only the letters, so digits,
 * symbols and line-drawing bytes come back unchanged.
 */
#include "platform/cp437_case.h"

#include <array>

namespace talvo::cp437 {
namespace {

constexpr std::array<unsigned char, 256> makeUpper() {
    std::array<unsigned char, 256> t{};
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 0x20);
    // Several letters share one capital, so lowCase cannot always undo upCase: 0x83 becomes 0x41,
    // which lowers to 0x61.
    constexpr unsigned char kPairs[][2] = {
        {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0x41}, {0x84, 0x8E}, {0x85, 0x41}, {0x86, 0x8F},
        {0x87, 0x80}, {0x88, 0x45}, {0x89, 0x45}, {0x8A, 0x45}, {0x8B, 0x49}, {0x8C, 0x49},
        {0x8D, 0x49}, {0x91, 0x92}, {0x93, 0x4F}, {0x94, 0x99}, {0x95, 0x4F}, {0x96, 0x55},
        {0x97, 0x55}, {0x98, 0x59}, {0xA0, 0x41}, {0xA1, 0x49}, {0xA2, 0x4F}, {0xA3, 0x55},
        {0xA4, 0xA5}, {0xA6, 0x41}, {0xA7, 0x4F},
    };
    for (const auto& p : kPairs)
        t[p[0]] = p[1];
    return t;
}

constexpr std::array<unsigned char, 256> makeLower() {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = static_cast<unsigned char>(c + 0x20);
    // Each pair reverses one in makeUpper.
    constexpr unsigned char kPairs[][2] = {
        {0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82},
        {0x92, 0x91}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4},
    };
    for (const auto& p : kPairs)
        t[p[0]] = p[1];
    return t;
}

constexpr auto kUpper = makeUpper();
constexpr auto kLower = makeLower();

}  // namespace

// An unsigned char index cannot leave the 256 entries, so no range check is needed.
unsigned char upCase(unsigned char ch) {
    return kUpper[ch];
}
unsigned char lowCase(unsigned char ch) {
    return kLower[ch];
}

}  // namespace talvo::cp437
