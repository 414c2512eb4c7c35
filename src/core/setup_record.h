// The records of the setup file (*.KBD), field by field: where each field starts and how many
// bytes it takes. The encoder and the decoders of setup_file.h both read their offsets here.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

namespace talvo {

// `size` bytes of a record from `offset`. A text field of capacity n takes n + 1 bytes: a
// length byte and up to n characters, zeros after them.
struct RecordField {
    std::size_t offset;
    std::size_t size;

    constexpr std::size_t capacity() const { return size - 1; }
    constexpr std::size_t end() const { return offset + size; }
};

// Fields that follow each other without overlapping and end within a record of `recordSize`.
constexpr bool fieldsInOrder(std::initializer_list<RecordField> fields, std::size_t recordSize) {
    std::size_t at = 0;
    for (const RecordField& f : fields) {
        if (f.size == 0 || f.offset < at) return false;
        at = f.end();
    }
    return at <= recordSize;
}

// Generation 3, the current format: 100 records of 213 bytes. Records 0 to 83 hold the keys,
// 84 to 86 are reserved, 87 to 99 hold one option each.
inline constexpr std::size_t kRecordSize = 213;

struct KeyRecordLayout {
    RecordField positionCode;
    RecordField keyCode;  // text of capacity 4, normally the key byte and the flag byte
    std::array<RecordField, 3> definitions;  // Lower, Func1, Func2: texts of capacity 60
    RecordField repeatLevels;
    RecordField shape;
};
inline constexpr KeyRecordLayout kKeyRecord{
    .positionCode = {4, 1},
    .keyCode = {5, 5},
    .definitions = {{{10, 61}, {71, 61}, {132, 61}}},
    .repeatLevels = {193, 1},
    .shape = {194, 1},
};
// The key code's flag byte, its second character: bit 0 is bit 0 of repeatLevels.
inline constexpr std::size_t kKeyFlagByte = kKeyRecord.keyCode.offset + 2;

static_assert(fieldsInOrder({kKeyRecord.positionCode, kKeyRecord.keyCode, kKeyRecord.definitions[0],
                             kKeyRecord.definitions[1], kKeyRecord.definitions[2],
                             kKeyRecord.repeatLevels, kKeyRecord.shape},
                            kRecordSize));

// An option record holds its value in one of these two fields; all its other bytes are reserved.
inline constexpr RecordField kOptionByte{1, 1};
inline constexpr RecordField kOptionText{10, 61};
static_assert(fieldsInOrder({kOptionByte, kOptionText}, kRecordSize));

// The record number of each option.
struct OptionRecords {
    std::size_t interTrackKey;   // text
    std::size_t dataPlayDelay;   // byte: the number
    std::size_t headerKey;       // text
    std::size_t trailerKey;      // text
    std::size_t separatorKey;    // text
    std::size_t flags;           // byte: checksum mode, key click, keyboard type
    std::size_t macroPlayDelay;  // byte: the number
    std::size_t keyDelayTime;    // byte: the number
    std::size_t language;        // byte: the low byte
    std::size_t tracks;          // byte: the low byte
    // byte: 80h (the marker) with the options but bit 0, three times; only the first is read.
    std::array<std::size_t, 3> extendedOptions;
};
inline constexpr OptionRecords kOptionRecords{
    .interTrackKey = 87,
    .dataPlayDelay = 88,
    .headerKey = 89,
    .trailerKey = 90,
    .separatorKey = 91,
    .flags = 92,
    .macroPlayDelay = 93,
    .keyDelayTime = 94,
    .language = 95,
    .tracks = 96,
    .extendedOptions = {97, 98, 99},
};

// Generations 1 and 2: 84 and 160 records of 46 bytes. Records 0 to 83 hold the keys; in
// generation 2 four more records in the key record's layout hold options.
inline constexpr std::size_t kOldRecordSize = 46;

struct OldKeyRecordLayout {
    RecordField name;  // text of capacity 15
    RecordField positionCode;
    RecordField keyCode;  // text of capacity 2; bit 0 of its second byte is the repeat flag
    RecordField label;    // generation 1 only: text of capacity 15
};
inline constexpr OldKeyRecordLayout kOldKeyRecord{
    .name = {0, 16},
    .positionCode = {20, 1},
    .keyCode = {21, 3},
    .label = {29, 16},
};
// The key code's second byte, whose bit 0 is the repeat flag.
inline constexpr std::size_t kOldRepeatByte = kOldKeyRecord.keyCode.offset + 2;

static_assert(fieldsInOrder({kOldKeyRecord.name, kOldKeyRecord.positionCode, kOldKeyRecord.keyCode,
                             kOldKeyRecord.label},
                            kOldRecordSize));

// Generation 2's option records: two key names in the name field, two bytes at offset 17.
struct OldOptionRecords {
    std::size_t headerKey;     // name
    std::size_t trailerKey;    // name
    std::size_t keyClick;      // byte: anything but 0 is on
    std::size_t checksumMode;  // byte: exactly 1 is on
};
inline constexpr OldOptionRecords kOldOptionRecords{
    .headerKey = 129,
    .trailerKey = 130,
    .keyClick = 131,
    .checksumMode = 132,
};
inline constexpr RecordField kOldOptionByte{17, 1};

}  // namespace talvo
