// What a file holds, read through the file system service; "<none>" when it cannot be opened,
// "<error>" when it cannot be read.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace talvo::test {

inline std::string readAll(FileSystem& fs, std::string_view name) {
    auto f = fs.openRead(name);
    if (!f) return "<none>";
    std::string s(f->size(), '\0');
    if (!f->read(s.data(), s.size())) return "<error>";
    return s;
}

}  // namespace talvo::test
