#include "core/setup_file.h"

#include <array>
#include <memory>
#include <utility>

#include "core/strings.h"
#include "platform/file_system.h"

namespace talvo {
namespace {

const std::string kEmptyToken = "\xF9\xF9";

// A length-prefixed text field of `capacity` characters at `offset`; a length byte beyond the
// capacity (a damaged file) is taken as the capacity.
std::string readText(std::string_view record, std::size_t offset, std::size_t capacity) {
    const std::size_t len =
        std::min<std::size_t>(static_cast<unsigned char>(record[offset]), capacity);
    return std::string(record.substr(offset + 1, len));
}

void writeText(std::string& record, std::size_t offset, std::string_view text,
               std::size_t capacity) {
    const std::size_t len = std::min(text.size(), capacity);
    record[offset] = static_cast<char>(len);
    record.replace(offset + 1, len, text.substr(0, len));
}

std::uint8_t byteAt(std::string_view record, std::size_t offset) {
    return static_cast<unsigned char>(record[offset]);
}

std::string decimalByte(std::uint8_t b) {
    return intToStr(b);
}

std::uint8_t lowByteOf(std::string_view numberText) {
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(toNumber(numberText)) & 0xFF);
}

std::string emptyTokenToEmpty(std::string text) {
    return text == kEmptyToken ? std::string() : text;
}

std::string oldKeyName(std::string_view record) {
    std::string name = readText(record, 0, 15);
    if (name == "\x11\xCD\x10") name = "Tab";
    return name;
}

void decodeGeneration3(KeyboardSetup& s, std::string_view bytes) {
    s.loadedFormat = LoadedFormat::current;
    auto record = [&](std::size_t k) { return bytes.substr(k * kRecordSize, kRecordSize); };
    for (int k = 0; k < kKeyCount; ++k) {
        const auto r = record(static_cast<std::size_t>(k));
        KeyEntry& key = s.key(k + 1);
        key.positionCode = byteAt(r, 4);
        key.keyCode = readText(r, 5, 4).substr(0, 2);
        key.definition[0] = readText(r, 10, 60);
        key.definition[1] = readText(r, 71, 60);
        key.definition[2] = readText(r, 132, 60);
        key.repeatLevels = byteAt(r, 193);
        const std::uint8_t shape = byteAt(r, 194);
        key.shape = shape > 60 ? 0 : shape;
    }
    if ((s.keyAt(1, 1).shape & (kJoinLeft | kJoinAbove)) ||
        (s.keyAt(1, 12).shape & (kJoinRight | kJoinAbove))) {
        for (auto& key : s.grid)
            key.shape = 0;
    }
    MsrSettings& m = s.msr;
    KeyboardOptions& o = s.options;
    m.interTrackKey = readText(record(87), 10, 60);
    m.dataPlayDelay = decimalByte(byteAt(record(88), 1));
    m.headerKey = emptyTokenToEmpty(readText(record(89), 10, 60));
    m.trailerKey = emptyTokenToEmpty(readText(record(90), 10, 60));
    m.separatorKey = emptyTokenToEmpty(readText(record(91), 10, 60));
    const std::uint8_t flags = byteAt(record(92), 1);
    o.keyClick = (flags & 0x02) ? 1 : 0;
    m.options = flags & 0x01;
    o.keyboardType = keyboardTypeOf(static_cast<std::uint16_t>((flags & 0x3C) >> 2));
    s.clampKeyboardType();
    o.macroPlayDelay = decimalByte(byteAt(record(93), 1));
    o.keyDelayTime = decimalByte(byteAt(record(94), 1));
    o.language = byteAt(record(95), 1);
    const std::uint8_t tracks = byteAt(record(96), 1);
    const std::uint8_t extended = byteAt(record(97), 1);
    if (extended & 0x80) {
        m.options = static_cast<std::uint16_t>(m.options | (extended & 0x0F));
        m.tracks = tracks;
    } else {
        m.interTrackKey.clear();
        m.tracks = 2;
    }
}

void decodeOldKeys(KeyboardSetup& s, std::string_view bytes, bool withLabels) {
    s.loadedFormat = LoadedFormat::old;
    for (int k = 0; k < kKeyCount; ++k) {
        const auto r = bytes.substr(static_cast<std::size_t>(k) * kOldRecordSize, kOldRecordSize);
        KeyEntry& key = s.key(k + 1);
        key.positionCode = byteAt(r, 20);
        key.keyCode = readText(r, 21, 2);
        std::string name = oldKeyName(r);
        if (withLabels) {
            std::string label = readText(r, 29, 15);
            if (!label.empty()) name = label;
        }
        key.definition[0] = keyToken(name);
        key.definition[1].clear();
        key.definition[2].clear();
        key.repeatLevels = byteAt(r, 23) & 0x01;
        key.shape = 0;
    }
}

void setOldFixedOptions(KeyboardSetup& s) {
    s.options.keyboardType = KeyboardType::noMacros;
    s.options.language = 0;
    s.options.keyDelayTime = "100";
    s.options.macroPlayDelay = "5";
    s.msr.separatorKey = keyToken("=");
    s.msr.dataPlayDelay = "5";
    s.msr.tracks = 2;
    s.msr.interTrackKey = keyToken("Enter");
}

void decodeGeneration2(KeyboardSetup& s, std::string_view bytes) {
    decodeOldKeys(s, bytes, false);
    auto record = [&](std::size_t k) { return bytes.substr(k * kOldRecordSize, kOldRecordSize); };
    s.msr.headerKey = emptyTokenToEmpty(keyToken(oldKeyName(record(129))));
    s.msr.trailerKey = emptyTokenToEmpty(keyToken(oldKeyName(record(130))));
    s.options.keyClick = byteAt(record(131), 17) != 0 ? 1 : 0;
    s.msr.options = byteAt(record(132), 17) == 1 ? 1 : 0;
    setOldFixedOptions(s);
}

void decodeGeneration1(KeyboardSetup& s, std::string_view bytes) {
    decodeOldKeys(s, bytes, true);
    s.msr.headerKey.clear();
    s.msr.trailerKey = keyToken("Enter");
    s.options.keyClick = 1;
    s.msr.options = 0;
    setOldFixedOptions(s);
}

}  // namespace

int setupGenerationForSize(std::uint64_t size) {
    switch (size) {
        case kGeneration1Size:
            return 1;
        case kGeneration2Size:
            return 2;
        case kGeneration3Size:
            return 3;
        default:
            return 0;
    }
}

void decodeSetupFile(KeyboardSetup& setup, int generation, std::string_view bytes) {
    switch (generation) {
        case 1:
            decodeGeneration1(setup, bytes);
            break;
        case 2:
            decodeGeneration2(setup, bytes);
            break;
        case 3:
            decodeGeneration3(setup, bytes);
            break;
        default:
            break;
    }
}

std::string encodeSetupFile(const KeyboardSetup& s) {
    std::string file(kGeneration3Size, '\0');
    for (int k = 0; k < kKeyCount; ++k) {
        std::string r(kRecordSize, '\0');
        const KeyEntry& key = s.key(k + 1);
        const KeyPosition pos = keyPosition(k + 1);
        const bool blank = s.keypadMode && isOutsideKeypad(pos.row, pos.column);
        r[4] = static_cast<char>(key.positionCode);
        if (blank) {
            writeText(r, 5, std::string(1, '\0'), 4);
        } else {
            writeText(r, 5, key.keyCode.str().substr(0, 2), 4);
            writeText(r, 10, key.definition[0].str(), 60);
            writeText(r, 71, key.definition[1].str(), 60);
            writeText(r, 132, key.definition[2].str(), 60);
        }
        r[7] = static_cast<char>((byteAt(r, 7) & 0xFE) | (key.repeatLevels & 0x01));
        r[193] = static_cast<char>(key.repeatLevels);
        r[194] = static_cast<char>(key.shape);
        file.replace(static_cast<std::size_t>(k) * kRecordSize, kRecordSize, r);
    }
    auto record = [&](std::size_t k) -> char* { return file.data() + k * kRecordSize; };
    auto putText = [&](std::size_t k, std::string_view text) {
        std::string r(record(k), kRecordSize);
        writeText(r, 10, text, 60);
        file.replace(k * kRecordSize, kRecordSize, r);
    };
    auto putByte = [&](std::size_t k, std::uint8_t b) { record(k)[1] = static_cast<char>(b); };
    const MsrSettings& m = s.msr;
    const KeyboardOptions& o = s.options;
    putText(87, m.interTrackKey.str());
    putByte(88, lowByteOf(m.dataPlayDelay.str()));
    putText(89, m.headerKey.str());
    putText(90, m.trailerKey.str());
    putText(91, m.separatorKey.str());
    putByte(92, static_cast<std::uint8_t>((m.options & 0x01) | (o.keyClick != 0 ? 0x02 : 0) |
                                          ((typeNumber(o.keyboardType) & 0x0F) << 2)));
    putByte(93, lowByteOf(o.macroPlayDelay.str()));
    putByte(94, lowByteOf(o.keyDelayTime.str()));
    putByte(95, static_cast<std::uint8_t>(o.language & 0xFF));
    putByte(96, static_cast<std::uint8_t>(m.tracks & 0xFF));
    const auto extended = static_cast<std::uint8_t>(0x80 | (m.options & 0xFE & 0xFF));
    putByte(97, extended);
    putByte(98, extended);
    putByte(99, extended);
    return file;
}

std::vector<OverlongText> overlongTexts(std::string_view bytes) {
    std::vector<OverlongText> out;
    if (bytes.size() != kGeneration3Size) return out;
    const auto lengthAt = [&](std::size_t record, std::size_t offset) {
        return static_cast<int>(static_cast<unsigned char>(bytes[record * kRecordSize + offset]));
    };
    constexpr std::size_t kDefinitionOffsets[] = {10, 71, 132};
    for (int k = 0; k < kKeyCount; ++k) {
        for (int level = 1; level <= 3; ++level) {
            const int length = lengthAt(static_cast<std::size_t>(k),
                                        kDefinitionOffsets[static_cast<std::size_t>(level - 1)]);
            if (length > 60) out.push_back({k + 1, level, {}, length});
        }
    }
    constexpr std::pair<std::size_t, std::string_view> kStripeKeys[] = {
        {89, "headerKey"}, {91, "separatorKey"}, {87, "interTrackKey"}, {90, "trailerKey"}};
    for (const auto& [record, name] : kStripeKeys) {
        if (const int length = lengthAt(record, 10); length > 60)
            out.push_back({0, 0, name, length});
    }
    return out;
}

SetupRead readSetupFile(FileSystem& files, std::string_view name, KeyboardSetup& setup) {
    std::unique_ptr<InputFile> file = files.openRead(name);
    if (!file) return SetupRead::notFound;
    const int generation = setupGenerationForSize(file->size());
    if (generation == 0) return SetupRead::error;
    bool error = false;
    const std::size_t size = static_cast<std::size_t>(file->size());
    const std::size_t recordSize = generation == 3 ? kRecordSize : kOldRecordSize;
    std::string bytes(size, '\0');
    if (!file->read(bytes.data(), size)) {
        // Record by record: a failed read marks an error and reading goes on.
        for (std::size_t at = 0; at < size; at += recordSize) {
            if (!file->seek(at) || !file->read(bytes.data() + at, recordSize)) {
                error = true;
                std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), recordSize, '\0');
            }
        }
    }
    decodeSetupFile(setup, generation, bytes);
    return error ? SetupRead::error : SetupRead::loaded;
}

}  // namespace talvo
