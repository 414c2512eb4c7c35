/*
 * Turns a setup into a list of steps, each with the keystrokes it should type, and judges what
 * arrives against them. The constructor builds the steps, keys by row, column and level and then
 * the card, and makes the first one current. Keystrokes collect for the current step until a pause
 * reaches its deadline; expire then judges the step and moves on, so it must be called regularly
 * with the same clock as keystroke. steps_ and codes_ run in parallel and must grow together.
 */
#include "layout/key_check.h"

#include "core/strings.h"
#include "keys/definition_text.h"
#include "keys/key_name_table.h"
#include "keys/pc_keystrokes.h"
#include "keys/setup_text.h"

namespace talvo {
namespace {

constexpr std::uint32_t kDelayUnitMs = 10;
constexpr std::uint16_t kTrackBits = 0x0F;

// Only the low byte of a setting counts: 300 gives 44.
std::uint8_t lowByte(const NumberText& text) {
    return static_cast<std::uint8_t>(toNumber(text.str()) & 0xFF);
}

// The keystrokes a definition should type, each with the wait before it; and the codes of its
// tokens that type something.
struct Typing {
    std::vector<ExpectedKeystroke> keys;
    std::vector<KeyCode> codes;
    std::uint32_t delays = 0;  // all its Delays together
};
// A Delay types nothing; its time is added to the wait of the next keystroke. With a macro delay
// of 20 and a key delay of 50, "A", Delay, "B" gives A a wait of 0 and B a wait of 70. The macro
// delay falls between keystrokes, so the first one has none. Keys and codes stay the same length.
Typing typingOf(std::string_view text, KeyboardLanguage language, std::uint32_t macroDelay,
                std::uint32_t keyDelay) {
    Typing t;
    std::uint32_t wait = 0;
    for (const std::string& token : definitionTokens(text)) {
        const KeyCode code = nameToKeyCode(token, language);
        if (code.isDelay()) {
            wait += keyDelay;
            t.delays += keyDelay;
            continue;
        }
        const auto word = expectedKeystroke(token, language);
        if (!word) continue;
        t.keys.push_back({*word, (t.keys.empty() ? 0 : macroDelay) + wait});
        t.codes.push_back(code);
        wait = 0;
    }
    return t;
}

std::vector<std::uint16_t> words(const Typing& t) {
    std::vector<std::uint16_t> w;
    for (const ExpectedKeystroke& k : t.keys)
        w.push_back(k.word);
    return w;
}

std::string typedText(const std::vector<std::uint16_t>& typed) {
    std::string text;
    for (std::uint16_t w : typed)
        text += bracketToken(keystrokeToken(w));
    return text;
}

// Compares only as many keystrokes as are expected, starting at `at`; more may follow, so a caller
// that wants an exact match must compare the lengths too. An empty expectation matches.
bool sameKeys(const std::vector<std::uint16_t>& expected, const std::vector<std::uint16_t>& typed,
              std::size_t at = 0) {
    if (at + expected.size() > typed.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!sameKeystroke(expected[i], typed[at + i])) return false;
    }
    return true;
}

// Counts matches in [from, to) that do not overlap. The part must not be empty: it would match
// without moving i, and the loop would not end.
int occurrences(const std::vector<std::uint16_t>& part, const std::vector<std::uint16_t>& typed,
                std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from; i + part.size() <= to;) {
        if (sameKeys(part, typed, i)) {
            ++n;
            i += part.size();
        } else {
            ++i;
        }
    }
    return n;
}

// The levels a keyboard type holds.
bool holdsLevel(KeyboardType type, KeyLevel level) {
    switch (knownKeyboardType(type)) {
        case KeyboardType::noMacros:
            return level == KeyLevel::lower;
        case KeyboardType::reducedMacros:
            return level != KeyLevel::func2;
        default:
            return true;
    }
}

}  // namespace

std::string stepLevelText(const CheckStep& step) {
    if (step.card) return "Card swipe";
    switch (step.level) {
        case KeyLevel::lower:
            return "Lower";
        case KeyLevel::func1:
            return "Func1 + key";
        case KeyLevel::func2:
            return "Func2 + key";
    }
    return {};
}

KeyCheck::KeyCheck(const KeyboardSetup& original) {
    // A local copy is enough, because the steps keep their own texts and keystrokes and do not
    // refer back to the setup.
    const KeyboardSetup setup = keypadView(original);
    language_ = setup.options.language;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            if (!(setup.keypadMode && isOutsideKeypad(row, column)))
                addKeySteps(setup, row, column);
        }
    }
    if (setup.msr.tracks & kTrackBits) addCardStep(setup);
    advance(0);
}

void KeyCheck::addKeySteps(const KeyboardSetup& setup, int row, int column) {
    const KeyboardType type = knownKeyboardType(setup.options.keyboardType);
    const std::uint32_t macroDelay = lowByte(setup.options.macroPlayDelay);
    const std::uint32_t keyDelay = lowByte(setup.options.keyDelayTime) * kDelayUnitMs;
    const KeyEntry& key = setup.keyAt(row, column);
    for (KeyLevel level : kKeyLevels) {
        if (!holdsLevel(type, level)) continue;
        const std::string& text = key.level(level).str();
        // The reduced-macro keyboards have no Func2 key to make.
        if (type == KeyboardType::reducedMacros && level == KeyLevel::lower &&
            text == keyToken("Func2"))
            continue;
        Typing t = typingOf(text, language_, macroDelay, keyDelay);
        // A level that types nothing, such as an empty one or one of Delays alone, cannot be
        // checked and gets no step.
        if (t.keys.empty()) continue;
        CheckStep step;
        step.row = row;
        step.column = column;
        step.level = level;
        step.expectedText = displayDefinition(text, language_);
        step.expected = std::move(t.keys);
        steps_.push_back(std::move(step));
        codes_.push_back(std::move(t.codes));
    }
}

void KeyCheck::addCardStep(const KeyboardSetup& setup) {
    const KeyboardType type = knownKeyboardType(setup.options.keyboardType);
    const std::uint32_t keyDelay = lowByte(setup.options.keyDelayTime) * kDelayUnitMs;
    const MsrSettings& msr = setup.msr;
    const bool noMacros = type == KeyboardType::noMacros;
    const bool full = type != KeyboardType::noMacros && type != KeyboardType::reducedMacros;
    // Gives only what the keyboard type can hold: without macros just the first token of the
    // header and trailer, and no separator; the inter-track key only on types with full macros. A
    // part not held becomes empty, and judge then asks nothing of it.
    const auto keys = [&](const DefinitionText& d, bool held) {
        if (!held) return Typing{};
        std::string text = d.str();
        if (noMacros) {
            const std::string first = definitionToken(1, text);
            text = first.empty() ? std::string() : keyToken(first);
        }
        return typingOf(text, language_, 0, keyDelay);
    };
    const Typing header = keys(msr.headerKey, true), trailer = keys(msr.trailerKey, true);
    const Typing separator = keys(msr.separatorKey, !noMacros);
    const Typing interTrack = keys(msr.interTrackKey, full);
    CheckStep step;
    step.card = true;
    step.cardKeys = {words(header), words(separator), words(interTrack), words(trailer), 0};
    // One track for each of the low four bits: 0101 gives 2.
    for (int bit = 0; bit < 4; ++bit)
        step.cardKeys.tracks += (msr.tracks >> bit) & 1;
    // It is not known where in the swipe a Delay will fall, so every pause may last as long as all
    // of them together plus the reader's own delay.
    step.cardWaitMs = lowByte(msr.dataPlayDelay) + header.delays + separator.delays +
                      interTrack.delays + trailer.delays;
    const std::string data = "<data>" + typedText(words(separator)) + "<data>";
    std::string text = typedText(words(header));
    // With two tracks the text is header, data, inter-track key, data, trailer; the key stands
    // only between tracks.
    for (int i = 0; i < step.cardKeys.tracks; ++i)
        text += (i ? typedText(words(interTrack)) : "") + data;
    step.expectedText = text + typedText(words(trailer));
    steps_.push_back(std::move(step));
    // A swipe has no key codes, but the empty entry keeps codes_ in step with steps_.
    codes_.emplace_back();
}

// Looks for an open step from `from` to the end and then from the start, so steps left open
// earlier still get their turn. Skipped steps are passed over until they are picked. If none is
// open, current_ stays empty and the check is complete.
void KeyCheck::advance(std::size_t from) {
    current_.reset();
    typing_.clear();
    const auto open = [&](std::size_t i) {
        return steps_[i].result == CheckResult::missing && !steps_[i].skipped;
    };
    for (std::size_t i = from; i < steps_.size(); ++i) {
        if (open(i)) {
            current_ = i;
            return;
        }
    }
    for (std::size_t i = 0; i < from && i < steps_.size(); ++i) {
        if (open(i)) {
            current_ = i;
            return;
        }
    }
}

void KeyCheck::keystroke(std::uint16_t word, std::uint64_t nowMs) {
    // With no current step there is nothing to compare with, so the keystroke is dropped.
    if (!current_) return;
    typing_.push_back(word);
    lastKeyMs_ = nowMs;
}

// Needs a current step; deadline tests that first. The number of keystrokes typed is also the
// index of the next one expected, whose wait is added to the basic pause. Once all have come only
// the basic pause is left, in which surplus keystrokes can still arrive and count.
std::uint32_t KeyCheck::allowedPause() const {
    const CheckStep& step = steps_[*current_];
    if (step.card) return step.cardWaitMs + kPauseMs;
    const std::size_t next = typing_.size();
    const std::uint32_t wait = next < step.expected.size() ? step.expected[next].waitMs : 0;
    return wait + kPauseMs;
}

std::optional<std::uint64_t> KeyCheck::deadline() const {
    // The time runs only after the first keystroke, so a step waits for its key without limit.
    if (!current_ || typing_.empty()) return std::nullopt;
    return lastKeyMs_ + allowedPause();
}

bool KeyCheck::expire(std::uint64_t nowMs) {
    const auto due = deadline();
    if (!due || nowMs < *due) return false;
    // The index is kept because advance resets current_, and judge must run first: a step that
    // still had no result would count as open.
    const std::size_t at = *current_;
    judge(at);
    advance(at + 1);
    return true;
}

void KeyCheck::judge(std::size_t at) {
    CheckStep& step = steps_[at];
    step.typedText = typedText(typing_);
    step.hint.clear();
    if (step.card) {
        const CardKeys& k = step.cardKeys;
        const std::size_t n = typing_.size();
        const std::size_t dataFrom = k.header.size();
        // The data lies between header and trailer: 10 keystrokes with one of each leave 1 to 9.
        // The order of the tests matters, as the length test below ensures that header and trailer
        // do not overlap and that dataTo is not before dataFrom.
        const std::size_t dataTo = n >= k.trailer.size() ? n - k.trailer.size() : 0;
        if (!sameKeys(k.header, typing_)) {
            step.hint = "The header is not typed first.";
        } else if (n < dataFrom + k.trailer.size() || !sameKeys(k.trailer, typing_, dataTo)) {
            step.hint = "The trailer is not typed last.";
        } else if (dataTo == dataFrom) {
            step.hint = "No card data was typed.";
        } else if (!k.separator.empty() &&
                   occurrences(k.separator, typing_, dataFrom, dataTo) == 0) {
            // Three tracks need the key twice. Keystrokes within the data that look the same are
            // counted too.
            step.hint = "No separator between the card's fields.";
        } else if (!k.interTrack.empty() && k.tracks > 1 &&
                   occurrences(k.interTrack, typing_, dataFrom, dataTo) < k.tracks - 1) {
            step.hint = "The inter-tracks key is missing between the tracks.";
        }
        // The hint doubles as the verdict: a swipe passes when no test has set one.
        step.result = step.hint.empty() ? CheckResult::pass : CheckResult::fail;
        return;
    }
    std::vector<std::uint16_t> want;
    for (const ExpectedKeystroke& e : step.expected)
        want.push_back(e.word);
    if (want.size() == typing_.size() && sameKeys(want, typing_)) {
        step.result = CheckResult::pass;
        return;
    }
    step.result = CheckResult::fail;
    // Keys of a PC whose layout is another language's: the same codes, other characters.
    const std::vector<KeyCode>& codes = codes_[at];
    // Types the same codes under each other layout and compares the outcome with what came. The
    // first layout that fits gives the hint; the step has failed in either case.
    for (std::uint16_t n = 0; n < kLanguageCount; ++n) {
        const KeyboardLanguage layout = languageOfNumber(n);
        if (layout == language_ || codes.size() != typing_.size()) continue;
        std::vector<std::uint16_t> there;
        for (const KeyCode& c : codes) {
            // A code this layout cannot type is left out, which makes the list too short to match
            // below.
            if (auto w = pcKeystroke(c, layout)) there.push_back(*w);
        }
        if (there.size() == typing_.size() && sameKeys(there, typing_)) {
            step.hint = "This is what a PC with the " + std::string(languageName(layout)) +
                        " keyboard layout types: the setup is for " +
                        std::string(languageName(language_)) + ".";
            return;
        }
    }
}

bool KeyCheck::pick(int row, int column) {
    std::vector<std::size_t> levels;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (!steps_[i].card && steps_[i].row == row && steps_[i].column == column)
            levels.push_back(i);
    }
    if (levels.empty()) return false;
    std::size_t next = levels.front();
    // If the key's steps are 4, 5 and 6 and 5 is current, 6 comes next; from 6 it goes back to 4.
    // With another key current, it starts at the first level.
    for (std::size_t k = 0; current_ && k < levels.size(); ++k) {
        // Picked while it comes next: its next level, after the last the first again.
        if (levels[k] == *current_) next = levels[(k + 1) % levels.size()];
    }
    current_ = next;
    // Picking makes a skipped step open again. An earlier result stays and is still counted until
    // the step is judged anew.
    steps_[next].skipped = false;
    typing_.clear();
    return true;
}

void KeyCheck::skip() {
    if (!current_) return;
    const std::size_t at = *current_;
    // The result is left alone: a step never pressed stays missing in the report, and one picked
    // again keeps the result it had.
    steps_[at].skipped = true;
    advance(at + 1);
}

int KeyCheck::passed() const {
    int n = 0;
    for (const CheckStep& s : steps_)
        n += s.result == CheckResult::pass;
    return n;
}

int KeyCheck::failed() const {
    int n = 0;
    for (const CheckStep& s : steps_)
        n += s.result == CheckResult::fail;
    return n;
}

// The total includes failed, skipped and open steps, so it does not change while the check runs.
std::string KeyCheck::countText() const {
    return std::to_string(passed()) + " of " + std::to_string(total()) + " pass";
}

}  // namespace talvo
