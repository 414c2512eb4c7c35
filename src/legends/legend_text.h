// The words printed on a key's legend (UTF-8): what each of its three definitions types, as the
// cashier reads it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/keyboard_language.h"
#include "core/keyboard_setup.h"

namespace talvo {

// A definition as printed on its cap:
// - the characters it types, joined (00, VOID, Tacos 4.50), spaces as spaces;
// - a last Enter or Tab left out, for it only ends the entry;
// - keys that type no character by their cap names, a word each (F1 101, ab ◄─┘ cd);
// - without any printed character, the keys by their names (Alt F4, F10 F10, ◄─┘, Space);
// - Delay left out; three or more of one key in a row once, with a count (Space ×4).
std::string legendText(std::string_view definition, KeyboardLanguage language);

struct KeyLegend {
    std::string lower;
    std::string func1;
    std::string func2;

    bool hasFuncLines() const { return !func1.empty() || !func2.empty(); }
    bool empty() const { return lower.empty() && !hasFuncLines(); }
    bool operator==(const KeyLegend&) const = default;
};

// The legend of a key: its Lower, Func1 and Func2 definitions by legendText.
KeyLegend keyLegend(const KeyEntry& key, KeyboardLanguage language);

}  // namespace talvo
