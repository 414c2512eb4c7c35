/*
 * Turns a key's three definitions into the UTF-8 text of its legend. legendText splits a
 * definition into tokens, gets the printed form of each for the keyboard language, and gathers
 * these as pieces, either runs of typed characters or separate words. countRuns then shortens
 * repeats and join sets the spaces, in that order, because repeats can only be counted while the
 * words are still apart.
 */
#include "legends/legend_text.h"

#include <algorithm>
#include <vector>

#include "keys/definition_text.h"
#include "legends/cap_name.h"

namespace talvo {
namespace {

// Printed text of a legend: runs of typed characters, and key names that stand apart as words.
struct Piece {
    std::string text;
    bool word;
};

constexpr std::size_t kRunWorthCounting = 3;

std::string counted(const std::string& word, std::size_t times) {
    return times < kRunWorthCounting ? word : word + " \u00D7" + std::to_string(times);
}

// Three or more equal words in a row become one word with its count.
std::vector<Piece> countRuns(const std::vector<Piece>& pieces) {
    std::vector<Piece> out;
    for (std::size_t i = 0; i < pieces.size();) {
        std::size_t j = i + 1;
        // A typed run fails the first test, so j stays at i + 1 and the run is copied unchanged,
        // even beside an equal one.
        while (pieces[i].word && j < pieces.size() && pieces[j].word &&
               pieces[j].text == pieces[i].text) {
            ++j;
        }
        if (j - i >= kRunWorthCounting) {
            out.push_back({counted(pieces[i].text, j - i), true});
        } else {
            out.insert(out.end(), pieces.begin() + static_cast<std::ptrdiff_t>(i),
                       pieces.begin() + static_cast<std::ptrdiff_t>(j));
        }
        i = j;
    }
    return out;
}

// Words are set apart from their neighbours by one space, unless a space is already there.
std::string join(const std::vector<Piece>& pieces) {
    std::string out;
    bool afterWord = false;
    for (const Piece& p : pieces) {
        // front() needs a non-empty text, which is why legendText drops key names without one.
        if (!out.empty() && (p.word || afterWord) && out.back() != ' ' && p.text.front() != ' ')
            out += ' ';
        out += p.text;
        afterWord = p.word;
    }
    // With no pieces the search gives npos, and substr would throw on it.
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') + 1 - first);
}

}  // namespace

std::string legendText(std::string_view definition, KeyboardLanguage language) {
    std::vector<std::string> tokens = definitionTokens(definition);
    // A lone Enter stays, so that its key still gets a legend; of several at the end only the last
    // goes.
    if (tokens.size() > 1 && endsEntry(tokens.back(), language)) tokens.pop_back();
    std::vector<PrintedToken> printed;
    for (const std::string& t : tokens)
        printed.push_back(printedToken(t, language));
    const auto is = [](TokenPrint kind) {
        return [kind](const PrintedToken& p) { return p.kind == kind; };
    };
    // Spaces alone don't count as text: four of them become words and print as "Space ×4".
    const bool typesText = std::any_of(printed.begin(), printed.end(), is(TokenPrint::character));
    const bool onlySilent = std::all_of(printed.begin(), printed.end(), is(TokenPrint::silent));

    std::vector<Piece> pieces;
    for (const PrintedToken& p : printed) {
        if (p.kind == TokenPrint::silent && !onlySilent) continue;
        const bool typed = p.kind == TokenPrint::character || p.kind == TokenPrint::space;
        if (typesText && typed) {
            const std::string text = p.kind == TokenPrint::space ? " " : p.text;
            // Silent tokens were skipped above, so characters on either side of one still join
            // into a single run.
            if (!pieces.empty() && !pieces.back().word) {
                pieces.back().text += text;
            } else {
                pieces.push_back({text, false});
            }
        } else if (!p.text.empty()) {
            pieces.push_back({p.text, true});
        }
    }
    return join(countRuns(pieces));
}

KeyLegend keyLegend(const KeyEntry& key, KeyboardLanguage language) {
    return {legendText(key.definition[0], language), legendText(key.definition[1], language),
            legendText(key.definition[2], language)};
}

}  // namespace talvo
