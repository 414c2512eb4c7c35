// The words printed on a key's legend (UTF-8): the label the layout view shows, and the Func1
// and Func2 definitions beneath it.
#pragma once

#include <cstdint>
#include <string>

#include "core/keyboard_setup.h"

namespace talvo {

struct KeyLegend {
    std::string lower;
    std::string func1;
    std::string func2;

    bool hasFuncLines() const { return !func1.empty() || !func2.empty(); }
};

// An upper-level definition as printed: a single key as its name (F1, Enter), more keys in
// bracket form ([F1]12[Enter]), a text the bracket form cannot write as it is stored.
std::string upperLegend(std::string_view definition, std::uint16_t language);

KeyLegend keyLegend(const KeyEntry& key, std::uint16_t language);

}  // namespace talvo
