/*
 * Each line is flushed as it is written, and the destructor closes the stream.
 */
#include "platform/line_file.h"

namespace talvo {

LineFile::~LineFile() {
    std::fclose(file_);
}

void LineFile::writeLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace talvo
