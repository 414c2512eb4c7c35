#include "tui/file_names.h"

#include <vector>

#include "platform/cp437_case.h"

namespace talvo::tui {

namespace {
bool sep(char c) {
    return c == '/' || c == '\\';
}
unsigned char up(char c) {
    return cp437::upCase(static_cast<unsigned char>(c));
}
}  // namespace

bool matchWildcard(std::string_view p, std::string_view n) {
    // Iterative matching with back-tracking to the last '*'.
    std::size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
    while (j < n.size()) {
        if (i < p.size() && (p[i] == '?' || up(p[i]) == up(n[j]))) {
            ++i, ++j;
        } else if (i < p.size() && p[i] == '*') {
            star = i++;
            mark = j;
        } else if (star != std::string_view::npos) {
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*')
        ++i;
    // "NAME.*" and "*.*" also match names without an extension, as on DOS.
    if (i + 2 == p.size() && p[i] == '.' && p[i + 1] == '*') return true;
    return i == p.size();
}

bool hasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool isAbsolutePath(std::string_view name) {
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    return !name.empty() && sep(name[0]);
}

bool isRootPath(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
    return path.empty() || (path.size() == 1 && sep(path[0]));
}

std::string directoryPart(std::string_view path) {
    const auto p = path.find_last_of("/\\");
    if (p == std::string_view::npos) return {};
    if (p == 0) return "/";
    if (p == 2 && path[1] == ':') return std::string(path.substr(0, 3));  // "C:/"
    return std::string(path.substr(0, p));
}

std::string namePart(std::string_view path) {
    const auto p = path.find_last_of("/\\");
    return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string joinPath(std::string_view directory, std::string_view name) {
    std::vector<std::string> parts;
    auto add = [&](std::string_view s) {
        std::string cur;
        for (std::size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || sep(s[i])) {
                if (cur == "..") {
                    if (!parts.empty()) parts.pop_back();
                } else if (!cur.empty() && cur != ".") {
                    parts.push_back(cur);
                }
                cur.clear();
            } else {
                cur.push_back(s[i]);
            }
        }
    };
    // Where the system has drives (its folders begin with one) a path keeps one: the name's
    // own, else the folder's; a name on another drive that is not absolute stays relative to
    // that drive ("D:X"). Elsewhere a drive letter means nothing and is dropped.
    const auto driveOf = [](std::string_view s) {
        return std::string(s.size() >= 2 && s[1] == ':' ? s.substr(0, 2) : std::string_view());
    };
    const std::string folderDrive = driveOf(directory);
    std::string nameDrive = driveOf(name);
    directory.remove_prefix(folderDrive.size());
    name.remove_prefix(nameDrive.size());
    if (folderDrive.empty()) nameDrive.clear();
    const bool otherDrive = !nameDrive.empty() && up(nameDrive[0]) != up(folderDrive[0]);
    if (otherDrive && !isAbsolutePath(name)) return nameDrive + std::string(name);
    if (!isAbsolutePath(name)) add(directory);
    add(name);
    std::string out = nameDrive.empty() ? folderDrive : nameDrive;
    for (const auto& p : parts)
        out += "/" + p;
    return parts.empty() ? out + "/" : out;
}

}  // namespace talvo::tui
