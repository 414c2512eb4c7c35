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

// A line stored with a change the user should hear of (a definition that lost keys to the
// field's 60 bytes): its number and what, in the same form. The import goes on.
using KeysLineWarningHandler = std::function<void(int line, std::string_view what)>;

// The next line of a keys file; nullopt at its end.
using KeysLineSource = std::function<std::optional<std::string>()>;

// Merges keys-file lines into the setup's definitions, one line at a time. A definition longer
// than its field is cut at byte 60 (back to the last whole key where that byte falls inside a
// key name), with a warning where a key is lost. False when the
// error handler stopped it (the line at which it stopped is not stored; the lines before it
// stay merged).
[[nodiscard]] bool mergeKeysLines(KeyboardSetup& setup, const KeysLineSource& nextLine,
                                  const KeysLineErrorHandler& onError,
                                  const KeysLineWarningHandler& onWarning);
[[nodiscard]] bool mergeKeysLines(KeyboardSetup& setup, const std::vector<std::string>& lines,
                                  const KeysLineErrorHandler& onError,
                                  const KeysLineWarningHandler& onWarning);

// Merges the file named by keysFileName, reporting every bad line through reportError and every
// warning in a box of its own (batch mode: console lines, unless quiet; the run goes on). False
// when the file could not be opened or the user stopped the import.
[[nodiscard]] bool importKeysFile(Context& ctx);

// Text pasted into the layout (CP437), as keys-file lines. When it is one definition alone,
// without a "row,col,level," prefix, that is the Lower definition of the key at (row, column).
std::vector<std::string> pastedKeysLines(std::string_view text, int row, int column);

// Merges pasted keys-file lines into the setup all or nothing: every bad line is reported in the
// keys file's error box (Cancel there stops the checks) and then nothing changes; when every
// line is good they are merged, and a definition cut to fit is reported afterwards as the
// import reports it. True when merged.
[[nodiscard]] bool mergePastedKeys(Context& ctx, const std::vector<std::string>& lines);

// The words of an error or warning without its line breaks and marks: "Row not in range".
std::string keysErrorWords(std::string_view what);

}  // namespace talvo
