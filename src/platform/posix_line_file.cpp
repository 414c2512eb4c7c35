/*
 * Opens a file for writing, emptying an existing one; null when that fails.
 */
#include "platform/line_file.h"

namespace talvo {

std::unique_ptr<LineFile> LineFile::create(const std::string& hostPath) {
    std::FILE* f = std::fopen(hostPath.c_str(), "w");
    if (!f) return nullptr;
    return std::unique_ptr<LineFile>(new LineFile(f));
}

}  // namespace talvo
