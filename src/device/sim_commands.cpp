/*
 * Splits a line into words, matches the first one without regard to case, and answers from the
 * keyboard memory, which is only read. Nothing is kept between calls. Keystrokes to be typed are
 * returned beside the answer for the caller to send, and an error carries none.
 */
#include "device/sim_commands.h"

#include <charconv>

#include "core/strings.h"
#include "keys/keystroke_names.h"
#include "keys/pc_keystrokes.h"

namespace talvo {
namespace {

constexpr std::string_view kHelp =
    "commands: press ROW COL [lower|func1|func2], type ROW COL [lower|func1|func2], swipe, pad";

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so lines ending in CR LF give the same words.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole text must be a number within both bounds, themselves included: with 1 to 7, "7"
// passes, while "7x", "+7", "8" and an overflowing number give nullopt.
std::optional<int> number(std::string_view text, int low, int high) {
    int n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n < low || n > high)
        return std::nullopt;
    return n;
}

std::optional<KeyLevel> level(std::string_view text) {
    const std::string lowered = lowerStr(text);
    if (lowered == "lower" || lowered == "1") return KeyLevel::lower;
    if (lowered == "func1" || lowered == "2") return KeyLevel::func1;
    if (lowered == "func2" || lowered == "3") return KeyLevel::func2;
    return std::nullopt;
}

SimCommandResult error(std::string why) {
    return {"error: " + why, {}};
}

std::string padText(const KeyboardMemory& memory) {
    const auto table = padTableOf(memory);
    if (table.empty()) return "(no pad table)";
    static constexpr const char* kNames[12] = {"0", "1", "2", "3", "4",     "5",
                                               "6", "7", "8", "9", "Enter", "Esc"};
    std::string text;
    // The second bound keeps the index inside kNames, should the table be longer than its twelve
    // names.
    for (std::size_t i = 0; i < table.size() && i < 12; ++i) {
        if (!text.empty()) text += ' ';
        text += std::string(kNames[i]) + "=";
        if (!table[i]) {
            text += "-";
            continue;
        }
        text += std::to_string(table[i]->row) + "," + std::to_string(table[i]->column);
        if (table[i]->keypadKey) text += "(pad)";
    }
    return text;
}

}  // namespace

SimCommandResult runSimCommand(std::string_view line, const KeyboardMemory& memory,
                               KeyboardLanguage layout) {
    const std::vector<std::string_view> w = words(line);
    // A blank line gives an empty answer, which SimCommandInput::run does not send.
    if (w.empty()) return {};
    const std::string command = lowerStr(w[0]);
    if (command == "press" || command == "type") {
        if (w.size() < 3 || w.size() > 4) return error(command + " takes ROW COL [LEVEL]");
        const auto row = number(w[1], 1, kRows);
        const auto column = number(w[2], 1, kColumns);
        if (!row) return error("row must be 1 to 7");
        if (!column) return error("column must be 1 to 12");
        // A missing level means lower, but a level that is given and not recognised leaves this
        // empty and becomes an error.
        const auto lv = w.size() == 4 ? level(w[3]) : std::optional<KeyLevel>(KeyLevel::lower);
        if (!lv) return error("level must be lower, func1 or func2");
        const std::vector<KeyCode> keys = keystrokesOf(memory, *row, *column, *lv);
        SimCommandResult r{bracketText(keys, layout), {}};
        // The answer is the same for both commands; only "type" fills the keystrokes, spaced by
        // the delay that the memory itself sets.
        if (command == "type") r.typed = typedWords(keys, macroPlayDelay(memory), layout);
        return r;
    }
    if (w.size() != 1) return error(command + " takes no arguments");
    if (command == "swipe") {
        // The model is set when an end frame arrives, so a unit still in its first programming run
        // is refused here.
        if (memory.model == FirmwareModel::none) return error("the keyboard is not programmed");
        SimCommandResult r;
        r.typed = swipeWords(stripeReaderOf(memory), layout);
        // Built from the very words that will be typed, so answer and typing agree; a reader that
        // types nothing leaves it empty for the line below.
        for (const TimedKeystroke& k : r.typed)
            r.answer += bracketToken(keystrokeToken(k.word));
        if (r.answer.empty()) r.answer = "(nothing)";
        return r;
    }
    if (command == "pad") return {padText(memory), {}};
    if (command == "help") return {std::string(kHelp), {}};
    return error("unknown command " + std::string(w[0]) + "; " + std::string(kHelp));
}

}  // namespace talvo
