// The setup file format (*.KBD): three generations told apart by size; only the newest is
// written. Encoding and decoding are pure; loading and saving with their dialogs and messages
// are in setup_load_save.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/setup_record.h"

namespace talvo {

class FileSystem;

inline constexpr std::size_t kGeneration1Size = 84 * kOldRecordSize;   // 3864 bytes
inline constexpr std::size_t kGeneration2Size = 160 * kOldRecordSize;  // 7360 bytes
inline constexpr std::size_t kGeneration3Size = 100 * kRecordSize;     // 21300 bytes

// The generations of the format, numbered as they came; a file's size tells which it holds.
enum class SetupGeneration : std::uint8_t { none = 0, first = 1, second = 2, third = 3 };

// The generation a file of this size holds, or none.
SetupGeneration setupGenerationForSize(std::uint64_t size);

// Decodes a whole file of a known generation into the setup (grid already reset); sets
// loadedFormat to old or current.
void decodeSetupFile(KeyboardSetup& setup, SetupGeneration generation, std::string_view bytes);

// The current-generation file for a setup (21300 bytes).
std::string encodeSetupFile(const KeyboardSetup& setup);

// A text of a current-generation file whose length byte says more than its field holds, as a
// file another tool wrote may have it: the reader takes only the field's 60 bytes.
struct OverlongText {
    int key = 0;                 // 1 to 84; 0 for a stripe-reader key
    int level = 0;               // the key's definition, 1 Lower to 3 Func2
    std::string_view stripeKey;  // "headerKey", "separatorKey", "interTrackKey", "trailerKey"
    int length = 0;              // what the length byte says
};
std::vector<OverlongText> overlongTexts(std::string_view bytes);

enum class [[nodiscard]] SetupRead{loaded, notFound, error};

// Reads a setup file of any generation into the setup (whose grid the caller has reset); a file
// of another size is an error and leaves the setup as it was.
SetupRead readSetupFile(FileSystem& files, std::string_view name, KeyboardSetup& setup);

}  // namespace talvo
