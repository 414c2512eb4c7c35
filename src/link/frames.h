// The frames the keyboard is programmed with, as bytes and values: pure encoders.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace talvo {

inline constexpr char kKeyFrameStart = '*';
inline constexpr char kMemoryFrameStart = '@';
inline constexpr char kVersionQuery = 'V';
inline constexpr std::uint8_t kAcknowledge = '+';
// The pause between a frame's last byte (and the 1 ms after it) and reading the answer.
inline constexpr std::uint32_t kAnswerPauseMs = 10;
inline constexpr char kEchoEnd = '=';
// The last memory frame of a run, and the last key frame.
inline constexpr std::uint16_t kEndAddress = 2047;
inline constexpr std::uint8_t kEndData = 0xFF;
inline constexpr std::uint8_t kEndKeyFrame = 0xFF;

// Serial key frame: '*' and each byte as two characters '0' + nibble (so 10 to 15 are ':' to
// '?').
std::string keyFrameBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c);

// Serial memory frame: '@', the address's low byte, its high byte times 2, the data byte.
std::string serialMemoryFrameBytes(std::uint16_t address, std::uint8_t data);

// Memory frame over the keyboard interface: five 4-bit typematic rate values, data bits 7-4,
// data bits 3-0, address bits 7-4, address bits 3-0, address bits 11-8.
std::array<std::uint8_t, 5> keyboardFrameValues(std::uint16_t address, std::uint8_t data);

// The echo the keyboard types back for those values: five lower-case hexadecimal digits
// (the closing '=' is checked separately).
std::string expectedEcho(const std::array<std::uint8_t, 5>& values);

}  // namespace talvo
