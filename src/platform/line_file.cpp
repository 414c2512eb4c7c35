#include "platform/line_file.h"

namespace talvo {

std::unique_ptr<LineFile> LineFile::create(const std::string& hostPath) {
    std::FILE* f = std::fopen(hostPath.c_str(), "w");
    if (!f) return nullptr;
    return std::unique_ptr<LineFile>(new LineFile(f));
}

LineFile::~LineFile() {
    std::fclose(file_);
}

void LineFile::writeLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace talvo
