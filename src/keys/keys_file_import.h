// The ASCII keys file of /I=: lines "row,col,level,text" with the text in bracket form.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/context.h"

namespace talvo {

// One bad line: its number (counting every line from 1) and what is wrong, in the program's
// words (" !!\r\rRow not in range !!\r" and so on). Returns false to stop the import.
using KeysLineErrorHandler = std::function<bool(int line, std::string_view what)>;

// The next line of a keys file; nullopt at its end.
using KeysLineSource = std::function<std::optional<std::string>()>;

// Merges keys-file lines into the setup's definitions, one line at a time. False when the
// handler stopped it (the line at which it stopped is not stored; the lines before it stay
// merged).
bool mergeKeysLines(KeyboardSetup& setup, const KeysLineSource& nextLine,
                    const KeysLineErrorHandler& onError);
bool mergeKeysLines(KeyboardSetup& setup, const std::vector<std::string>& lines,
                    const KeysLineErrorHandler& onError);

// Merges the file named by keysFileName, reporting every bad line through reportError. False
// when the file could not be opened or the user stopped the import.
bool importKeysFile(Context& ctx);

// The words of an error without its line breaks and marks: "Row not in range".
std::string keysErrorWords(std::string_view what);

}  // namespace talvo
