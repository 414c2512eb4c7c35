// The legend sheets' drawing as kbdtool reaches it: a library of its own (talvo-legends.so),
// loaded only when a sheet is drawn, so that the other commands start without cairo and Pango.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "legends/legend_sheet.h"

namespace talvo {

inline constexpr const char* kLegendLibraryFile = "talvo-legends.so";
inline constexpr const char* kLegendLibraryEntry = "talvoLegendLibrary";

// The sizes of the types passed across, so that a library of another build is refused rather
// than misread.
struct LegendLibraryTypes {
    std::size_t setup = sizeof(KeyboardSetup);
    std::size_t options = sizeof(SheetOptions);
    std::size_t output = sizeof(SheetOutput);
    bool operator==(const LegendLibraryTypes&) const = default;
};

struct LegendLibrary {
    LegendLibraryTypes types;
    std::optional<SheetFormat> (*sheetFormatForName)(std::string_view fileName);
    SheetOutput (*renderLegendSheet)(const KeyboardSetup& setup, const SheetOptions& options,
                                     SheetFormat format);
};

// The library's one entry point, named kLegendLibraryEntry.
using LegendLibraryEntry = const LegendLibrary* (*)();

}  // namespace talvo
