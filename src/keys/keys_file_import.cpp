/*
 * Merges keys-file text, each line giving row, column, level and definition, into a keyboard
 * setup. A file goes through importKeysFile, pasted text through pastedKeysLines and
 * mergePastedKeys; both ways end in mergeKeysLines, which checks a line, converts its bracket
 * notation and stores it. The error handler decides by its result whether the merge goes on, while
 * a warning does not stop it. The file import writes straight into the live setup, the paste into
 * a copy that is taken over only when no line had an error.
 */
#include "keys/keys_file_import.h"

#include "core/messages.h"
#include "core/strings.h"
#include "core/text_file.h"
#include "keys/definition_text.h"
#include "platform/console.h"

namespace talvo {
namespace {

// Everything after the third comma (a missing comma removes nothing).
std::string lineText(std::string_view line) {
    // Only three commas are cut, so 2,3,1,a,b leaves a,b and commas inside the definition survive.
    for (int i = 0; i < 3; ++i) {
        const auto comma = line.find(',');
        if (comma != std::string_view::npos) line.remove_prefix(comma + 1);
    }
    return std::string(line);
}

const char* const kCutWarning = " !!\r\rKey definition too long, cut after the last whole key !!\r";

// Shows a warning for a line: in the box the errors use (OK only), or in batch mode as console
// lines in the errors' form, unless quiet; it is no error, so the run goes on.
void reportWarning(Context& ctx, int line, std::string_view what) {
    const std::string text =
        "Keys input file warning in line " + intToStr(line) + std::string(what);
    // Without a user interface the warning takes the console way too, as there is no box to show
    // it in.
    if (ctx.options.batchMode || ctx.ui == nullptr) {
        if (!ctx.options.quietMode) {
            Console& con = ctx.console();
            con.newLine();
            con.writeLine("Warning !! " + text);
            con.newLine();
        }
        return;
    }
    ctx.ui->messageBoxRect(ScreenRect{20, 7, 60, 18}, text, MessageKind::warning, kButtonOK);
}

// A bad line in the error box of the message routine: OK goes on, Cancel stops.
bool reportLineError(Context& ctx, int line, std::string_view what) {
    const std::string text = "Keys input file error in line " + intToStr(line) + std::string(what);
    return reportError(ctx, ErrorCode::ownText, text) != Answer::cancel;
}

// A word of a keys-file line's prefix: a whole number, blanks around it allowed.
bool prefixNumber(std::string_view word) {
    const std::string w = trimBlanks(word);
    std::string_view digits = w;
    // One sign may precede the digits, but a sign alone is no number. The range is not checked: 99
    // passes here and is left for mergeKeysLines to judge.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// Returns false as soon as onError says stop; lines stored before that stay in setup. A later line
// for the same key and level replaces an earlier one.
bool mergeKeysLines(KeyboardSetup& setup, const KeysLineSource& nextLine,
                    const KeysLineErrorHandler& onError, const KeysLineWarningHandler& onWarning) {
    const CharSet comma{','};
    int counter = 0;
    while (const std::optional<std::string> read = nextLine()) {
        const std::string& line = *read;
        // Blank lines count too, so the number in a message is that of the line in the input.
        ++counter;
        if (trimBlanks(line).empty()) continue;
        auto error = [&](std::string_view what) { return onError(counter, what); };
        const int row = toNumber(wordN(1, line, comma));
        const int col = toNumber(wordN(2, line, comma));
        const int level = toNumber(wordN(3, line, comma));
        const bool rowOk = row >= 1 && row <= kRows;
        const bool colOk = col >= 1 && col <= kColumns;
        const bool levelOk = level >= 1 && level <= 3;
        // Each range is reported by itself, so one line can raise several errors. When the handler
        // goes on, the text is still checked, but the line is not stored.
        if (!rowOk && !error(" !!\r\rRow not in range !!\r")) return false;
        if (!colOk && !error(" !!\r\rColumn not in range !!\r")) return false;
        if (!levelOk && !error(" !!\r\rKey level not in range !!\r")) return false;
        const std::string text = lineText(line);
        std::string definition;
        // If the handler goes on here, definition stays empty, and a line with a valid position
        // then empties that level of the key.
        if (text.empty()) {
            if (!error(" !!\r\rKey value not specified !!\r")) return false;
        } else {
            const auto converted =
                bracketToDefinition(text, setup.options.language, [&](BracketError e) {
                    return error(e == BracketError::invalidKeyCharacter
                                     ? " !!\r\rInvalid Key character input !!\r"
                                     : " !!\r\rInvalid key input in [] !!\r");
                });
            if (!converted) return false;
            definition = *converted;
        }
        if (rowOk && colOk && levelOk) {
            // Fitting is done only for a valid position, so a line that is not stored gives no cut
            // warning. The warning handler may be left empty.
            FittedDefinition fitted = fitDefinition(definition, DefinitionText::kCapacity);
            if (fitted.keysLost && onWarning) onWarning(counter, kCutWarning);
            definition = std::move(fitted.text);
            setup.keyAt(row, col).level(static_cast<KeyLevel>(level)) = definition;
        }
    }
    return true;
}

bool mergeKeysLines(KeyboardSetup& setup, const std::vector<std::string>& lines,
                    const KeysLineErrorHandler& onError, const KeysLineWarningHandler& onWarning) {
    std::size_t next = 0;
    return mergeKeysLines(
        setup,
        [&]() -> std::optional<std::string> {
            if (next == lines.size()) return std::nullopt;
            return lines[next++];
        },
        onError, onWarning);
}

bool importKeysFile(Context& ctx) {
    const std::string& name = ctx.options.keysFileName.str();
    if (ctx.batchTalks()) ctx.console().writeLine("Analyzing keys input file : " + name);
    const auto reader = TextLineReader::open(ctx.files(), name);
    if (!reader) {
        if (!ctx.options.batchMode) {
            reportError(ctx, ErrorCode::ownText, "\r\rError reading keys input file.");
        } else if (!ctx.options.quietMode) {
            ctx.console().writeLine("Error reading keys input file.");
        }
        return false;
    }
    return mergeKeysLines(
        ctx.setup, [&] { return reader->next(); },
        [&](int line, std::string_view what) { return reportLineError(ctx, line, what); },
        [&](int line, std::string_view what) { reportWarning(ctx, line, what); });
}

// A single line that does not begin with three numbers is taken as the level 1 definition of the
// given key: abc for row 2, column 5 becomes 2,5,1,abc. A line such as 1,2,3 does begin so and
// stays as it is.
std::vector<std::string> pastedKeysLines(std::string_view text, int row, int column) {
    std::vector<std::string> lines = splitTextLines(text);
    std::string* only = nullptr;
    for (std::string& line : lines) {
        if (trimBlanks(line).empty()) continue;
        if (only) return lines;  // several lines: a keys file
        only = &line;
    }
    const CharSet comma{','};
    if (only && !(prefixNumber(wordN(1, *only, comma)) && prefixNumber(wordN(2, *only, comma)) &&
                  prefixNumber(wordN(3, *only, comma)))) {
        *only = intToStr(row) + "," + intToStr(column) + ",1," + *only;
    }
    return lines;
}

bool mergePastedKeys(Context& ctx, const std::vector<std::string>& lines) {
    // The merge works on a copy: one error, even one passed with OK, leaves ctx.setup as it was.
    KeyboardSetup merged = ctx.setup;
    bool bad = false;
    std::vector<std::pair<int, std::string>> warnings;
    const bool finished = mergeKeysLines(
        merged, lines,
        [&](int line, std::string_view what) {
            bad = true;
            return reportLineError(ctx, line, what);
        },
        [&](int line, std::string_view what) { warnings.emplace_back(line, what); });
    if (bad || !finished) return false;
    // Only the grid is taken over. The warnings have waited until now, so none is shown for a
    // paste that is dropped.
    ctx.setup.grid = merged.grid;
    for (const auto& [line, what] : warnings)
        reportWarning(ctx, line, what);
    return true;
}

std::string keysErrorWords(std::string_view what) {
    // The marks at either end are removed only where present, so words without them are just
    // trimmed.
    std::string words = trimBlanks(what);
    if (words.starts_with("!!")) words = trimBlanks(words.substr(2));
    if (words.ends_with("!!")) words = trimBlanks(words.substr(0, words.size() - 2));
    return words;
}

}  // namespace talvo
