#include "core/recovery_name.h"

#include "core/last_file.h"
#include "core/strings.h"

namespace talvo {
namespace {

// A name as a shell takes it: in single quotes where it holds anything but plain characters.
std::string shellWord(const std::string& name) {
    bool plain = !name.empty();
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') ||
                        std::string_view("._-+/:,@%").find(c) != std::string_view::npos;
        plain = plain && ok;
    }
    if (plain) return name;
    std::string quoted = "'";
    for (const char c : name)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Two directory names for the same folder: `\` and `/` alike, and case not told apart, as the
// program's file names are.
bool sameDirectory(std::string_view a, std::string_view b) {
    std::string x = upperStr(addBackslash(a)), y = upperStr(addBackslash(b));
    for (std::string* s : {&x, &y})
        for (char& c : *s)
            if (c == '/') c = '\\';
    return x == y;
}

}  // namespace

std::string recoveryFileName(std::string_view setupFileName) {
    return std::string(setupFileName.empty() ? kNewSetupName : setupFileName) +
           std::string(kRecoverySuffix);
}

std::string recoveryNotice(std::string_view setupFileName, std::string_view currentDirectory) {
    std::string name(setupFileName.empty() ? kNewSetupName : setupFileName);
    const std::string shortName = justFileName(name);
    const std::string shortRecovered = justFileName(recoveryFileName(name));
    // The command names the files as they are reached from here: by their bare names in the
    // current directory.
    const std::string dir = justPathName(name);
    if (!dir.empty() && sameDirectory(dir, fullPathName("", currentDirectory))) name = shortName;
    return "Changes to " + shortName + " that were not saved when TALVO\r" + "last ended are in " +
           shortRecovered + ".\r\r" + "Compare:  kbdtool diff " + shellWord(name) + " " +
           shellWord(recoveryFileName(name)) + "\r" + "Keep them: open " + shortRecovered +
           ", save it as " + shortName + ".\r" + "Delete " + shortRecovered + " when done with it.";
}

}  // namespace talvo
