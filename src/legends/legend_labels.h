// The labels file: the legends a shop wants printed where they differ from what the keys type
// ("TOTAL", "Tacos 4.50"). One line per key:
//
//     row,col,text
//     row,col,text,small text
//
// in UTF-8 (code page 437 when the file is not valid UTF-8). `\n` breaks a line, `\,` is a comma
// and `\\` a backslash; a field in double quotes, as spreadsheets write them (RFC 4180), holds
// commas and line breaks, with `""` for a quote. The first other comma after the text starts the
// small text, whose one or two lines go beneath the text where the Func1 and Func2 legends go.
// Blank lines are skipped, and a later line for a key replaces an earlier one.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyboard_setup.h"
#include "legends/legend_text.h"

namespace talvo {

// A bad line: its number (counting every line from 1) and what is wrong, in the words and form
// of the keys file's messages (" !!\r\rRow not in range !!\r").
struct LabelsError {
    int line = 0;
    std::string what;
};

struct LabelsFile {
    std::map<int, KeyLegend> legends;  // by key number, for the keys the file names
    std::vector<LabelsError> errors;   // in line order
};

// Reads the bytes of a labels file for the sheet of `setup`: a line must name a key that has a
// cap of its own there (not the second cell of a wide cap, not a key beside the keypad).
LabelsFile readLabels(std::string_view bytes, const KeyboardSetup& setup);

// The line that gives a key this legend (UTF-8, no line end).
std::string labelsLine(int row, int column, const KeyLegend& legend);

// A starting labels file: the line of every cap of the sheet that has a derived legend.
std::vector<std::string> labelsLines(const KeyboardSetup& setup);

}  // namespace talvo
