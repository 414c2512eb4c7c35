// Values as messages quote them: their JSON text cut short, made without converting the whole
// value, so that a huge or deeply nested value costs no more than a small one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace talvo {

// The most characters a message quotes of a value; a longer text ends in "...".
inline constexpr std::size_t kShownLength = 40;

// The value's compact JSON text (as dump() writes it), cut to kShownLength.
std::string shownValue(const nlohmann::json& value);

// A string (UTF-8) as JSON text in double quotes, cut as shownValue cuts.
std::string shownString(std::string_view utf8);

}  // namespace talvo
