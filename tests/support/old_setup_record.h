// A 46-byte key record of the two old setup file generations, its offsets written out here
// apart from the decoder's table so that the tests check that table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/setup_file.h"

namespace talvo::test {

// The name at 0, the position code at 20, the key code at 21 and (generation 1) the label at
// 29; every other byte zero.
inline std::string oldRecord(std::string_view name, std::uint8_t position, std::string_view code,
                             std::string_view label = {}) {
    std::string r(kOldRecordSize, '\0');
    r[0] = static_cast<char>(name.size());
    r.replace(1, name.size(), name);
    r[20] = static_cast<char>(position);
    r[21] = static_cast<char>(code.size());
    r.replace(22, code.size(), code);
    r[29] = static_cast<char>(label.size());
    r.replace(30, label.size(), label);
    return r;
}

}  // namespace talvo::test
