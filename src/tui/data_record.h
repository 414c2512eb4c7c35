// The data record a dialog exchanges with its controls: one value per data-carrying control, in
// the order the controls were inserted. A control's data size is how many values it takes.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace talvo::tui {

using DataValue = std::variant<std::uint16_t, std::string>;
using DataRecord = std::vector<DataValue>;

inline std::uint16_t asNumber(const DataValue& v) {
    const auto* n = std::get_if<std::uint16_t>(&v);
    return n ? *n : 0;
}
inline std::string asText(const DataValue& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

}  // namespace talvo::tui
