/*
 * Finds the help file by trying to open it in each place in turn; the first that opens wins.
 */
#include "ui/help_file_name.h"

#include "core/strings.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace talvo {

std::string helpFileName(FileSystem& files, const Environment& environment) {
    if (files.openRead(kHelpFileName)) return kHelpFileName;
    const std::string program = cp437::fromUtf8(environment.programPath());
    std::string dir = justPathName(program);
    // Without a folder in the program path there is nothing to search beside, so the answer is
    // empty, as when every attempt fails.
    if (dir.empty()) return {};
    for (const std::string& candidate : {addBackslash(dir) + kHelpFileName,
                                         addBackslash(dir) + "../share/talvo/" + kHelpFileName}) {
        if (files.openRead(candidate)) return candidate;
    }
    return {};
}

}  // namespace talvo
