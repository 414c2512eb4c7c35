#include <cstdio>

#include "platform/line_file.h"
#include "platform/windows_text.h"

namespace talvo {

std::unique_ptr<LineFile> LineFile::create(const std::string& hostPath) {
    // The C library's own fopen takes the ANSI code page, not UTF-8.
    std::FILE* f = ::_wfopen(windows::widen(hostPath).c_str(), L"w");
    if (!f) return nullptr;
    return std::unique_ptr<LineFile>(new LineFile(f));
}

}  // namespace talvo
