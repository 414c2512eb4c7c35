// The printable legend sheet of a setup as PDF, SVG or PNG: header, cut marks, and a box per
// key cap holding its legend: what the key types and, smaller beneath it, what it types with
// Func1 and with Func2, or the legend a labels file gives it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyboard_setup.h"
#include "legends/legend_text.h"
#include "legends/sheet_geometry.h"

namespace talvo {

enum class SheetFormat { pdf, svg, png };

// The format a file name asks for by its extension (.pdf, .svg, .png, any case).
std::optional<SheetFormat> sheetFormatForName(std::string_view fileName);

inline constexpr const char* kDefaultLegendFont = "DejaVu Sans";
inline constexpr int kDefaultPngDpi = 150;

struct SheetOptions {
    Paper paper = Paper::a4;
    double pitch = kDefaultPitch;
    std::string setupName;    // shown in the header (UTF-8)
    std::string date;         // shown in the header, e.g. 2024-05-31
    std::string createdTime;  // the PDF's creation time, YYYY-MM-DDThh:mm:ss; empty: now
    std::string fontFamily = kDefaultLegendFont;
    int pngDpi = kDefaultPngDpi;
    // Legends that replace the derived ones, by key number, and the file they came from
    // (named in the header).
    std::map<int, KeyLegend> labels;
    std::string labelsName;
};

// A text as drawn, in millimetres on the page: the area it was given and where its ink went.
struct PlacedText {
    std::string text;
    Rect area;
    Rect ink;
    Rect box;  // the key's box, or the header
    double size = 0;
};

struct [[nodiscard]] SheetOutput {
    std::string bytes;  // the file
    std::string error;  // empty on success
    std::string fontUsed;
    std::vector<PlacedText> texts;
};

SheetOutput renderLegendSheet(const KeyboardSetup& setup, const SheetOptions& options,
                              SheetFormat format);

}  // namespace talvo
