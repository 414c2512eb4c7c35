/*
 * Splits paths into components and supplies the default batch write, which calls the virtual
 * writeFile for one file after another.
 */
#include "platform/file_system.h"

namespace talvo {

std::vector<std::string> pathComponents(std::string_view path, std::string_view separators) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (separators.find(c) != std::string_view::npos) {
            // Leading or doubled separators add nothing: "/a//b" gives "a" and "b".
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

std::vector<WriteResult> FileSystem::writeFiles(const std::vector<FileToWrite>& files) {
    std::vector<WriteResult> results;
    // A failed write does not stop the later ones.
    for (const FileToWrite& f : files)
        results.push_back(writeFile(f.name, f.bytes));
    return results;
}

}  // namespace talvo
