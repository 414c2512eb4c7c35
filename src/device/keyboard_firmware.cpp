#include "device/keyboard_firmware.h"

namespace talvo {
namespace {

// The keyboard's key matrix: the matrix number of each key of the 7 x 12 grid, row by row.
constexpr std::uint8_t kMatrix[kRows][kColumns] = {
    {0x03, 0x0B, 0x13, 0x23, 0x1B, 0x2B, 0x3B, 0x33, 0x43, 0x4B, 0x53, 0x5B},
    {0x04, 0x0C, 0x14, 0x24, 0x1C, 0x2C, 0x3C, 0x34, 0x44, 0x4C, 0x54, 0x5C},
    {0x05, 0x0D, 0x15, 0x25, 0x1D, 0x2D, 0x3D, 0x35, 0x45, 0x4D, 0x55, 0x5D},
    {0x02, 0x0A, 0x12, 0x22, 0x1A, 0x2A, 0x3A, 0x32, 0x42, 0x4A, 0x52, 0x5A},
    {0x01, 0x09, 0x11, 0x21, 0x19, 0x29, 0x39, 0x31, 0x41, 0x49, 0x51, 0x59},
    {0x00, 0x08, 0x10, 0x20, 0x18, 0x28, 0x38, 0x30, 0x40, 0x48, 0x50, 0x58},
    {0x06, 0x0E, 0x16, 0x26, 0x1E, 0x2E, 0x3E, 0x36, 0x46, 0x4E, 0x56, 0x5E},
};
// The keypad's matrix: its 4 x 4 pad in rows 2 to 5, columns 5 to 8.
constexpr std::uint8_t kPadMatrix[4][4] = {
    {0x06, 0x05, 0x04, 0x03},
    {0x0E, 0x0D, 0x0C, 0x0B},
    {0x16, 0x15, 0x14, 0x13},
    {0x1E, 0x1D, 0x1C, 0x1B},
};
constexpr int kPadRow = 2;
constexpr int kPadColumn = 5;

// Where the keyboards keep their options and the stripe reader.
constexpr int kNoMacroHeaderFrame = 0x65;
constexpr int kNoMacroTrailerFrame = 0x66;
constexpr int kNoMacroChecksumFrame = 0x96;
constexpr int kReducedDelays = 16;
constexpr int kReducedSeparator = 32;
constexpr int kReducedHeader = 40;
constexpr int kReducedTrailer = 56;
constexpr int kReducedDataDelay = 64;
constexpr int kReducedPad = 97;
constexpr int kFullTracks = 15;
constexpr int kFullDataDelay = 31;
constexpr int kFullMacroDelay = 32;
constexpr int kFullMsrOptions = 95;
constexpr int kFullPad = 192;
constexpr std::uint8_t kFullSeparator = 0x1F;
constexpr std::uint8_t kFullHeader = 0x27;
constexpr std::uint8_t kFullTrailer = 0x37;
constexpr std::uint8_t kFullInterTrack = 0x47;

constexpr std::uint8_t kDelayFlags = 0xAB;
constexpr std::uint8_t kEndMark = 0x02;
constexpr std::uint8_t kRepeatBit = 0x01;
// No sequence is longer than a definition's tokens; a damaged memory stops here.
constexpr int kLongestSequence = 64;

std::optional<std::uint8_t> matrixOf(const KeyboardMemory& m, int row, int column) {
    if (row < 1 || row > kRows || column < 1 || column > kColumns) return std::nullopt;
    if (!m.keypad()) return kMatrix[row - 1][column - 1];
    const int r = row - kPadRow, c = column - kPadColumn;
    if (r < 0 || r > 3 || c < 0 || c > 3) return std::nullopt;  // the keypad has no such key
    return kPadMatrix[r][c];
}

// A key found from its matrix number (a pad table entry).
std::optional<PadEntry> keyOfMatrix(const KeyboardMemory& m, std::uint8_t matrix) {
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            if (matrixOf(m, r, c) == matrix) return PadEntry{r, c, false};
        }
    }
    return std::nullopt;
}

std::uint16_t word(const KeyboardMemory& m, int index) {
    if (index < 0 || index > 255) return 0;
    const auto& s = m.slots[static_cast<std::size_t>(index)];
    return static_cast<std::uint16_t>((s[0] << 8) | s[1]);
}

std::uint8_t byte(const KeyboardMemory& m, int address) {
    return address >= 0 && address < 2048 ? m.bytes[static_cast<std::size_t>(address)] : 0;
}

// A sequence of keystrokes, each read by `at` (index) as (key byte, flag byte): each ends the
// sequence when its flag byte carries the end mark; a Delay never does, and is followed by a
// terminating 00h 00h instead.
template <class At>
std::vector<KeyCode> sequence(int start, int step, At at, std::uint8_t ignoredBits) {
    std::vector<KeyCode> keys;
    for (int i = start, n = 0; n < kLongestSequence; i += step, ++n) {
        const auto [key, raw] = at(i);
        if (raw == kDelayFlags) {
            keys.push_back({key, kDelayFlags});
            continue;
        }
        const auto flags = static_cast<std::uint8_t>(raw & ~ignoredBits);
        if (key == 0 && flags == 0) break;
        keys.push_back({key, static_cast<std::uint8_t>(flags & ~kEndMark)});
        if (flags & kEndMark) break;
    }
    return keys;
}

// A plain key's entry: its code with the repeat bit taken off, or a Delay.
std::vector<KeyCode> plainKey(std::uint8_t key, std::uint8_t flags) {
    if (flags == kDelayFlags) return {{key, kDelayFlags}};
    const KeyCode code{key, static_cast<std::uint8_t>(flags & ~kRepeatBit)};
    if (code.isNone()) return {};
    return {code};
}

std::vector<KeyCode> noMacroKey(const KeyboardMemory& m, std::uint8_t matrix, KeyLevel level) {
    if (level != KeyLevel::lower) return {};  // one code per key, no upper levels
    const auto& slot = m.slots[static_cast<std::size_t>(matrix) + 1];
    const KeyCode code{slot[0], slot[1]};
    if (code.isNone()) return {};
    return {code};
}

// A reduced-macro key word: a key code, or a pointer to a macro block whose header tells the
// sequences it holds (Lower after the header, Func1 at the index in its low byte).
std::vector<KeyCode> reducedKey(const KeyboardMemory& m, int index, KeyLevel level) {
    const std::uint16_t w = word(m, index);
    const auto high = static_cast<std::uint8_t>(w >> 8), low = static_cast<std::uint8_t>(w);
    if (level == KeyLevel::func2) return {};  // no Func2 level
    if (low == kDelayFlags || !(low & kEndMark)) {
        if (level != KeyLevel::lower) return {};
        return plainKey(high, low);
    }
    const int block = (high & 0x7F) | (low & 0x80);
    const std::uint16_t header = word(m, block);
    const auto at = [&](int i) {
        const std::uint16_t v = word(m, i);
        return std::pair<std::uint8_t, std::uint8_t>(static_cast<std::uint8_t>(v >> 8),
                                                     static_cast<std::uint8_t>(v));
    };
    if (level == KeyLevel::lower) {
        if (!(header & 0x0800)) return {};
        return sequence(block + 1, 1, at, kRepeatBit);
    }
    if (!(header & 0x0400)) return {};
    return sequence(header & 0xFF, 1, at, 0);
}

// The address a block's start byte points to: the first address past the block's header with
// that low byte (a block is shorter than 256 bytes).
int blockAddress(int block, std::uint8_t low) {
    int a = (block & ~0xFF) | low;
    if (a < block + 3) a += 0x100;
    return a;
}

// A full keyboard's key entry: a key code, or a pointer to a macro block (address bits 0 to 6
// in the key byte, bit 7 and bits 8 to 10 in the flag byte) whose flags tell the sequences it
// holds: Lower after the three header bytes, Func1 and Func2 where their start bytes point.
std::vector<KeyCode> fullEntry(const KeyboardMemory& m, std::uint8_t matrix, KeyLevel level) {
    const int e = 2 * matrix + 1;
    const std::uint8_t key = byte(m, e), flags = byte(m, e + 1);
    if (flags == kDelayFlags || !(flags & kEndMark)) {
        if (level != KeyLevel::lower) return {};
        return plainKey(key, flags);
    }
    const int block = (key & 0x7F) | (flags & 0x80) | (((flags >> 4) & 0x07) << 8);
    const std::uint8_t present = byte(m, block);
    const auto at = [&](int a) {
        return std::pair<std::uint8_t, std::uint8_t>(byte(m, a), byte(m, a + 1));
    };
    switch (level) {
        case KeyLevel::lower:
            if (!(present & 0x80)) return {};
            return sequence(block + 3, 2, at, 0);
        case KeyLevel::func1:
            if (!(present & 0x40)) return {};
            return sequence(blockAddress(block, byte(m, block + 1)), 2, at, 0);
        case KeyLevel::func2:
            if (!(present & 0x20)) return {};
            return sequence(blockAddress(block, byte(m, block + 2)), 2, at, 0);
    }
    return {};
}

}  // namespace

std::vector<KeyCode> keystrokesOf(const KeyboardMemory& memory, int row, int column,
                                  KeyLevel level) {
    const auto matrix = matrixOf(memory, row, column);
    if (!matrix) return {};
    switch (memory.model) {
        case FirmwareModel::none:
            return {};
        case FirmwareModel::noMacros:
            return noMacroKey(memory, *matrix, level);
        case FirmwareModel::reducedMacros:
            return reducedKey(memory, *matrix + 1, level);
        case FirmwareModel::full:
            return fullEntry(memory, *matrix, level);
    }
    return {};
}

std::uint8_t macroPlayDelay(const KeyboardMemory& memory) {
    switch (memory.model) {
        case FirmwareModel::reducedMacros:
            return static_cast<std::uint8_t>(word(memory, kReducedDelays) & 0xFF);
        case FirmwareModel::full:
            return byte(memory, kFullMacroDelay);
        default:
            return 0;
    }
}

StripeReader stripeReaderOf(const KeyboardMemory& memory) {
    StripeReader r;
    switch (memory.model) {
        case FirmwareModel::none:
            break;
        case FirmwareModel::noMacros: {
            const auto code = [&](int frame) {
                const auto& s = memory.slots[static_cast<std::size_t>(frame)];
                return plainKey(s[0], s[1]);
            };
            r.header = code(kNoMacroHeaderFrame);
            r.trailer = code(kNoMacroTrailerFrame);
            r.options = memory.slots[kNoMacroChecksumFrame][0] ? 1 : 0;
            break;
        }
        case FirmwareModel::reducedMacros:
            r.header = reducedKey(memory, kReducedHeader, KeyLevel::lower);
            r.separator = reducedKey(memory, kReducedSeparator, KeyLevel::lower);
            r.trailer = reducedKey(memory, kReducedTrailer, KeyLevel::lower);
            r.separatorKnown = true;
            r.dataPlayDelay = static_cast<std::uint8_t>(word(memory, kReducedDataDelay));
            r.options = word(memory, 8) & 0x01;
            break;
        case FirmwareModel::full:
            r.tracks = byte(memory, kFullTracks);
            r.tracksKnown = true;
            r.options = byte(memory, kFullMsrOptions);
            r.dataPlayDelay = byte(memory, kFullDataDelay);
            r.header = fullEntry(memory, kFullHeader, KeyLevel::lower);
            r.separator = fullEntry(memory, kFullSeparator, KeyLevel::lower);
            r.interTrack = fullEntry(memory, kFullInterTrack, KeyLevel::lower);
            r.trailer = fullEntry(memory, kFullTrailer, KeyLevel::lower);
            r.separatorKnown = r.interTrackKnown = true;
            break;
    }
    return r;
}

std::vector<std::optional<PadEntry>> padTableOf(const KeyboardMemory& memory) {
    std::array<std::uint8_t, 12> entries{};
    if (memory.model == FirmwareModel::reducedMacros) {
        for (int k = 0; k < 6; ++k) {
            const std::uint16_t w = word(memory, kReducedPad + k);
            entries[static_cast<std::size_t>(2 * k)] = static_cast<std::uint8_t>(w >> 8);
            entries[static_cast<std::size_t>(2 * k + 1)] = static_cast<std::uint8_t>(w);
        }
    } else if (memory.model == FirmwareModel::full) {
        for (int i = 0; i < 12; ++i)
            entries[static_cast<std::size_t>(i)] = byte(memory, kFullPad + i);
    } else {
        return {};
    }
    std::vector<std::optional<PadEntry>> table;
    for (std::uint8_t e : entries) {
        std::optional<PadEntry> key;
        if (e != 0xFF) {
            key = keyOfMatrix(memory, static_cast<std::uint8_t>(e & 0x7F));
            if (key) key->keypadKey = (e & 0x80) != 0;
        }
        table.push_back(key);
    }
    return table;
}

}  // namespace talvo
