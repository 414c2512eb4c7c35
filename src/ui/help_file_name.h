// Where the help file TALVH.HLP is: the current directory, then beside the program, then the
// installed data folder ../share/talvo/ relative to it.
#pragma once

#include <string>

namespace talvo {

class Environment;
class FileSystem;

inline constexpr const char* kHelpFileName = "TALVH.HLP";

// The name under which the help file was found (the bare name in the current directory), or
// empty when there is none.
std::string helpFileName(FileSystem& files, const Environment& environment);

}  // namespace talvo
