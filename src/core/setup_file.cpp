/*
 * Turns the bytes of a setup file into a KeyboardSetup and back. The file's size picks one of
 * three decoders, which take records at fixed places and fill in what their format does not hold.
 * The encoder writes only the newest layout, so its positions and bit masks must stay in step with
 * decodeGeneration3. Texts are stored as a length byte followed by the characters. A separate scan
 * of the raw bytes finds texts that decoding would cut short.
 */
#include "core/setup_file.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "core/strings.h"
#include "platform/file_system.h"

namespace talvo {
namespace {

const std::string kEmptyToken = "\xF9\xF9";

// The text of a text field; a length byte beyond the capacity (a damaged file) is taken as the
// capacity.
std::string readText(std::string_view record, RecordField field) {
    const std::size_t len =
        std::min<std::size_t>(static_cast<unsigned char>(record[field.offset]), field.capacity());
    return std::string(record.substr(field.offset + 1, len));
}

// Writes a text field into a record that is all zeros there.
void writeText(std::span<char> record, RecordField field, std::string_view text) {
    // A longer text is cut without notice: 70 characters for a 60-byte field store length 60 and
    // the first 60. Bytes after a short text are not touched, which is why the record has to start
    // zeroed.
    const std::size_t len = std::min(text.size(), field.capacity());
    record[field.offset] = static_cast<char>(len);
    std::copy_n(text.begin(), len, record.begin() + static_cast<std::ptrdiff_t>(field.offset + 1));
}

std::uint8_t byteAt(std::string_view record, std::size_t offset) {
    return static_cast<unsigned char>(record[offset]);
}

std::uint8_t byteAt(std::string_view record, RecordField field) {
    return byteAt(record, field.offset);
}

void writeByte(std::span<char> record, RecordField field, std::uint8_t b) {
    record[field.offset] = static_cast<char>(b);
}

std::string decimalByte(std::uint8_t b) {
    return intToStr(b);
}

// A number beyond one byte wraps instead of being limited: 300 is 0x12C and is stored as 0x2C, so
// it loads again as 44.
std::uint8_t lowByteOf(std::string_view numberText) {
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(toNumber(numberText)) & 0xFF);
}

std::string emptyTokenToEmpty(std::string text) {
    return text == kEmptyToken ? std::string() : text;
}

std::string oldKeyName(std::string_view record) {
    std::string name = readText(record, kOldKeyRecord.name);
    if (name == "\x11\xCD\x10") name = "Tab";
    return name;
}

void decodeGeneration3(KeyboardSetup& s, std::string_view bytes) {
    s.loadedFormat = LoadedFormat::current;
    auto record = [&](std::size_t k) { return bytes.substr(k * kRecordSize, kRecordSize); };
    for (int k = 0; k < kKeyCount; ++k) {
        const auto r = record(static_cast<std::size_t>(k));
        KeyEntry& key = s.key(k + 1);
        key.positionCode = byteAt(r, kKeyRecord.positionCode);
        key.keyCode = readText(r, kKeyRecord.keyCode).substr(0, 2);
        for (std::size_t level = 0; level < key.definition.size(); ++level)
            key.definition[level] = readText(r, kKeyRecord.definitions[level]);
        key.repeatLevels = byteAt(r, kKeyRecord.repeatLevels);
        const std::uint8_t shape = byteAt(r, kKeyRecord.shape);
        key.shape = shape > 60 ? 0 : shape;
    }
    // A key in the first row has nothing above it, and the first key nothing to its left. When
    // either tested key claims such a join, the shape bytes as a whole are not believed and the
    // entire grid loses its joins.
    if ((s.keyAt(1, 1).shape & (kJoinLeft | kJoinAbove)) ||
        (s.keyAt(1, 12).shape & (kJoinRight | kJoinAbove))) {
        for (auto& key : s.grid)
            key.shape = 0;
    }
    const OptionRecords& at = kOptionRecords;
    auto text = [&](std::size_t k) { return readText(record(k), kOptionText); };
    auto byte = [&](std::size_t k) { return byteAt(record(k), kOptionByte); };
    MsrSettings& m = s.msr;
    KeyboardOptions& o = s.options;
    m.interTrackKey = text(at.interTrackKey);
    m.dataPlayDelay = decimalByte(byte(at.dataPlayDelay));
    m.headerKey = emptyTokenToEmpty(text(at.headerKey));
    m.trailerKey = emptyTokenToEmpty(text(at.trailerKey));
    m.separatorKey = emptyTokenToEmpty(text(at.separatorKey));
    // One byte packs three settings: bit 0 goes to m.options, bit 1 is the key click, bits 2 to 5
    // the keyboard type. So 0x0F means option bit 0 set, click on and type number (0x0F & 0x3C) >>
    // 2 = 3.
    const std::uint8_t flags = byte(at.flags);
    o.keyClick = (flags & 0x02) ? 1 : 0;
    m.options = flags & 0x01;
    o.keyboardType = keyboardTypeOf(static_cast<std::uint16_t>((flags & 0x3C) >> 2));
    s.clampKeyboardType();
    o.macroPlayDelay = decimalByte(byte(at.macroPlayDelay));
    o.keyDelayTime = decimalByte(byte(at.keyDelayTime));
    o.language = languageOfNumber(byte(at.language));
    const std::uint8_t tracks = byte(at.tracks);
    const std::uint8_t extended = byte(at.extendedOptions[0]);
    // Bit 7 tells that extended options are present. Their low four bits join the bit taken from
    // the flags, so 0x84 with flag bit 0 set gives options 5. Without bit 7 the tracks byte and
    // the inter-track key read above do not count.
    if (extended & 0x80) {
        m.options = static_cast<std::uint16_t>(m.options | (extended & 0x0F));
        m.tracks = tracks;
    } else {
        m.interTrackKey.clear();
        m.tracks = 2;
    }
}

// Fills the keys from the old record layout that generations 1 and 2 share. It gives one
// definition per key, so the other two levels and the shape are cleared. With `withLabels` a label
// that is not empty replaces the key name.
void decodeOldKeys(KeyboardSetup& s, std::string_view bytes, bool withLabels) {
    s.loadedFormat = LoadedFormat::old;
    for (int k = 0; k < kKeyCount; ++k) {
        const auto r = bytes.substr(static_cast<std::size_t>(k) * kOldRecordSize, kOldRecordSize);
        KeyEntry& key = s.key(k + 1);
        key.positionCode = byteAt(r, kOldKeyRecord.positionCode);
        key.keyCode = readText(r, kOldKeyRecord.keyCode);
        std::string name = oldKeyName(r);
        if (withLabels) {
            std::string label = readText(r, kOldKeyRecord.label);
            if (!label.empty()) name = label;
        }
        key.definition[0] = keyToken(name);
        key.definition[1].clear();
        key.definition[2].clear();
        key.repeatLevels = byteAt(r, kOldRepeatByte) & 0x01;
        key.shape = 0;
    }
}

// Sets the values neither old format supplies. The reset before a load empties only the grid, so a
// setting left out here and in the callers would keep its value from the previous setup.
void setOldFixedOptions(KeyboardSetup& s) {
    s.options.keyboardType = KeyboardType::noMacros;
    s.options.language = KeyboardLanguage::usa;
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
    const OldOptionRecords& at = kOldOptionRecords;
    s.msr.headerKey = emptyTokenToEmpty(keyToken(oldKeyName(record(at.headerKey))));
    s.msr.trailerKey = emptyTokenToEmpty(keyToken(oldKeyName(record(at.trailerKey))));
    // The two bytes are read differently: a nonzero value turns the click on, but the checksum
    // option needs exactly 1, so a 2 gives 0.
    s.options.keyClick = byteAt(record(at.keyClick), kOldOptionByte) != 0 ? 1 : 0;
    s.msr.options = byteAt(record(at.checksumMode), kOldOptionByte) == 1 ? 1 : 0;
    setOldFixedOptions(s);
}

// A file of this generation has 84 records, just the keys, so its options are fixed values.
void decodeGeneration1(KeyboardSetup& s, std::string_view bytes) {
    decodeOldKeys(s, bytes, true);
    s.msr.headerKey.clear();
    s.msr.trailerKey = keyToken("Enter");
    s.options.keyClick = 1;
    s.msr.options = 0;
    setOldFixedOptions(s);
}

}  // namespace

// The size must match exactly: 21300 bytes is the third generation, 21299 is none. Each accepted
// size is a whole number of records, so loops that step by record end at the end of the file.
SetupGeneration setupGenerationForSize(std::uint64_t size) {
    switch (size) {
        case kGeneration1Size:
            return SetupGeneration::first;
        case kGeneration2Size:
            return SetupGeneration::second;
        case kGeneration3Size:
            return SetupGeneration::third;
        default:
            return SetupGeneration::none;
    }
}

// `bytes` must have the full size of its generation, since records are taken at fixed places. With
// none, the setup is not touched, loadedFormat included.
void decodeSetupFile(KeyboardSetup& setup, SetupGeneration generation, std::string_view bytes) {
    switch (generation) {
        case SetupGeneration::first:
            decodeGeneration1(setup, bytes);
            break;
        case SetupGeneration::second:
            decodeGeneration2(setup, bytes);
            break;
        case SetupGeneration::third:
            decodeGeneration3(setup, bytes);
            break;
        case SetupGeneration::none:
            break;
    }
}

std::string encodeSetupFile(const KeyboardSetup& s) {
    std::string file(kGeneration3Size, '\0');
    auto record = [&](std::size_t k) {
        return std::span<char>(file).subspan(k * kRecordSize, kRecordSize);
    };
    for (int k = 0; k < kKeyCount; ++k) {
        const std::span<char> r = record(static_cast<std::size_t>(k));
        const KeyEntry& key = s.key(k + 1);
        const KeyPosition pos = keyPosition(k + 1);
        // Keys outside the keypad are written blank, with a key code of one zero byte and no
        // definitions. Only the file is affected; the setup in memory keeps them.
        const bool blank = s.keypadMode && isOutsideKeypad(pos.row, pos.column);
        writeByte(r, kKeyRecord.positionCode, key.positionCode);
        if (blank) {
            writeText(r, kKeyRecord.keyCode, std::string(1, '\0'));
        } else {
            writeText(r, kKeyRecord.keyCode, key.keyCode.str().substr(0, 2));
            for (std::size_t level = 0; level < key.definition.size(); ++level)
                writeText(r, kKeyRecord.definitions[level], key.definition[level].str());
        }
        // Bit 0 of the repeat levels is merged into the flag byte, whose other bits stay. The full
        // value follows in its own field, the one decodeGeneration3 reads.
        r[kKeyFlagByte] = static_cast<char>((r[kKeyFlagByte] & 0xFE) | (key.repeatLevels & 0x01));
        writeByte(r, kKeyRecord.repeatLevels, key.repeatLevels);
        writeByte(r, kKeyRecord.shape, key.shape);
    }
    auto putText = [&](std::size_t k, std::string_view text) {
        writeText(record(k), kOptionText, text);
    };
    auto putByte = [&](std::size_t k, std::uint8_t b) { writeByte(record(k), kOptionByte, b); };
    const OptionRecords& at = kOptionRecords;
    const MsrSettings& m = s.msr;
    const KeyboardOptions& o = s.options;
    putText(at.interTrackKey, m.interTrackKey.str());
    putByte(at.dataPlayDelay, lowByteOf(m.dataPlayDelay.str()));
    putText(at.headerKey, m.headerKey.str());
    putText(at.trailerKey, m.trailerKey.str());
    putText(at.separatorKey, m.separatorKey.str());
    putByte(at.flags, static_cast<std::uint8_t>((m.options & 0x01) | (o.keyClick != 0 ? 0x02 : 0) |
                                                ((typeNumber(o.keyboardType) & 0x0F) << 2)));
    putByte(at.macroPlayDelay, lowByteOf(o.macroPlayDelay.str()));
    putByte(at.keyDelayTime, lowByteOf(o.keyDelayTime.str()));
    putByte(at.language, static_cast<std::uint8_t>(languageNumber(o.language) & 0xFF));
    putByte(at.tracks, static_cast<std::uint8_t>(m.tracks & 0xFF));
    // Bit 0 is masked out because it travels in the flags byte. Bit 7 must be set, or a load would
    // ignore the tracks and the inter-track key. Options 5 give 0x80 | 0x04 = 0x84.
    const auto extended = static_cast<std::uint8_t>(0x80 | (m.options & 0xFE & 0xFF));
    for (const std::size_t k : at.extendedOptions)
        putByte(k, extended);
    return file;
}

// Works on the raw length bytes, because a decoded setup holds the texts already cut. In a 60-byte
// field a length of 60 passes and 61 is reported. Input of another size gives an empty list, as
// the offsets fit only this layout.
std::vector<OverlongText> overlongTexts(std::string_view bytes) {
    std::vector<OverlongText> out;
    if (bytes.size() != kGeneration3Size) return out;
    const auto lengthAt = [&](std::size_t record, const RecordField& field) {
        return static_cast<int>(
            static_cast<unsigned char>(bytes[record * kRecordSize + field.offset]));
    };
    for (int k = 0; k < kKeyCount; ++k) {
        for (int level = 1; level <= 3; ++level) {
            const RecordField& field = kKeyRecord.definitions[static_cast<std::size_t>(level - 1)];
            const int length = lengthAt(static_cast<std::size_t>(k), field);
            if (length > static_cast<int>(field.capacity()))
                out.push_back({k + 1, level, {}, length});
        }
    }
    const std::pair<std::size_t, std::string_view> stripeKeys[] = {
        {kOptionRecords.headerKey, "headerKey"},
        {kOptionRecords.separatorKey, "separatorKey"},
        {kOptionRecords.interTrackKey, "interTrackKey"},
        {kOptionRecords.trailerKey, "trailerKey"}};
    for (const auto& [record, name] : stripeKeys) {
        if (const int length = lengthAt(record, kOptionText);
            length > static_cast<int>(kOptionText.capacity()))
            out.push_back({0, 0, name, length});
    }
    return out;
}

// An error can leave the setup in two states: a wrong size returns before anything is decoded, but
// after a failed read the setup holds whatever could be read. A caller that must keep its old
// setup reads into a copy, as loadSetup does for Open.
SetupRead readSetupFile(FileSystem& files, std::string_view name, KeyboardSetup& setup) {
    std::unique_ptr<InputFile> file = files.openRead(name);
    if (!file) return SetupRead::notFound;
    const SetupGeneration generation = setupGenerationForSize(file->size());
    if (generation == SetupGeneration::none) return SetupRead::error;
    bool error = false;
    const std::size_t size = static_cast<std::size_t>(file->size());
    const std::size_t recordSize =
        generation == SetupGeneration::third ? kRecordSize : kOldRecordSize;
    std::string bytes(size, '\0');
    if (!file->read(bytes.data(), size)) {
        // Record by record: a failed read marks an error and reading goes on.
        for (std::size_t at = 0; at < size; at += recordSize) {
            if (!file->seek(at) || !file->read(bytes.data() + at, recordSize)) {
                error = true;
                // A failed read may leave part of a record in the buffer; zeroed, its texts are
                // read as empty and its numbers as 0.
                std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), recordSize, '\0');
            }
        }
    }
    decodeSetupFile(setup, generation, bytes);
    return error ? SetupRead::error : SetupRead::loaded;
}

}  // namespace talvo
