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
    for (int i = 0; i < 3; ++i) {
        const auto comma = line.find(',');
        if (comma != std::string_view::npos) line.remove_prefix(comma + 1);
    }
    return std::string(line);
}

}  // namespace

bool ImportKeysFile(Context& ctx) {
    const std::string& name = ctx.options.keysFileName.str();
    if (ctx.batchTalks()) ctx.console().writeLine("Analyzing keys input file : " + name);
    const auto lines = readTextLines(ctx.files(), name);
    if (!lines) {
        if (!ctx.options.batchMode) {
            reportError(ctx, kErrorOwnText, "\r\rError reading keys input file.");
        } else if (!ctx.options.quietMode) {
            ctx.console().writeLine("Error reading keys input file.");
        }
        return false;
    }
    const CharSet comma{','};
    int counter = 0;
    for (const std::string& line : *lines) {
        ++counter;
        if (trimBlanks(line).empty()) continue;
        bool stopped = false;
        // Reports one error of this line; false when the user chose to stop.
        auto error = [&](std::string_view what) {
            const std::string text =
                "Keys input file error in line " + intToStr(counter) + std::string(what);
            if (reportError(ctx, kErrorOwnText, text) == cmdCancel) stopped = true;
            return !stopped;
        };
        const int row = toNumber(wordN(1, line, comma));
        const int col = toNumber(wordN(2, line, comma));
        const int level = toNumber(wordN(3, line, comma));
        const bool rowOk = row >= 1 && row <= kRows;
        const bool colOk = col >= 1 && col <= kColumns;
        const bool levelOk = level >= 1 && level <= 3;
        if (!rowOk) error(" !!\r\rRow not in range !!\r");
        if (!stopped && !colOk) error(" !!\r\rColumn not in range !!\r");
        if (!stopped && !levelOk) error(" !!\r\rKey level not in range !!\r");
        if (stopped) return false;
        const std::string text = lineText(line);
        std::string definition;
        if (text.empty()) {
            if (!error(" !!\r\rKey value not specified !!\r")) return false;
        } else {
            const auto converted =
                BracketToDefinition(text, ctx.setup.options.language, [&](BracketError e) {
                    return error(e == BracketError::InvalidKeyCharacter
                                     ? " !!\r\rInvalid Key character input !!\r"
                                     : " !!\r\rInvalid key input in [] !!\r");
                });
            if (!converted) return false;
            definition = *converted;
        }
        if (rowOk && colOk && levelOk) {
            ctx.setup.keyAt(row, col).level(static_cast<KeyLevel>(level)) = definition;
        }
    }
    return true;
}

}  // namespace talvo
