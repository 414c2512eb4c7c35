// File-name helpers of the file dialogs: DOS wildcards, splitting and joining paths with '/' or
// '\' as separators (names are CP437, compared without regard to case). They work on the paths
// the dialogs list and return, which are host paths of any length: a drive letter is dropped and
// nothing is cut. The program's own name rules (':' as a separator, names cut to their fields),
// which decide what its messages show, are core/strings.h's and are not used here.
#pragma once

#include <string>
#include <string_view>

namespace talvo::tui {

// "*" any run of characters, "?" any one character; letters match in either case.
bool matchWildcard(std::string_view pattern, std::string_view name);
bool hasWildcard(std::string_view name);
bool isAbsolutePath(std::string_view name);
// "/", or a drive's root: "C:/", "C:\\", "C:".
bool isRootPath(std::string_view path);
// The directory part (without a trailing separator, "/" for the root) and the name part.
std::string directoryPart(std::string_view path);
std::string namePart(std::string_view path);
// `name` taken relative to `directory` unless absolute, with "." and ".." resolved.
std::string joinPath(std::string_view directory, std::string_view name);

}  // namespace talvo::tui
