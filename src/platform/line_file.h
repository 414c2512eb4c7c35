// A text file written line by line, each line on disk as soon as it is written (a log that a
// reader may follow, and that survives the writer being killed).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace talvo {

class LineFile {
  public:
    // Creates (or empties) the file at the host path; nullptr when it cannot be created.
    [[nodiscard]] static std::unique_ptr<LineFile> create(const std::string& hostPath);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Writes the text and a line end.
    void writeLine(std::string_view text);

  private:
    explicit LineFile(std::FILE* f) : file_(f) {}
    std::FILE* file_;
};

}  // namespace talvo
