/*
 * Turns a setup into text: a description for people, labelled option fields that can also be
 * compared, and lines in keys-file form. Definitions go through definitionToKeysText under the
 * setup's own language. Where that finds no bracket form, displayDefinition falls back to raw
 * bytes, while the export lists a problem instead of a line. The functions only read the setup and
 * build new strings.
 */
#include "keys/setup_text.h"

#include "core/strings.h"
#include "keys/definition_text.h"

namespace talvo {
namespace {

std::string onOff(bool b) {
    return b ? "on" : "off";
}

// The names of the bits set in value; bits without a name as "bit N".
std::string bits(unsigned value, std::initializer_list<const char*> names) {
    // The first name belongs to bit 0. With the names Lower, Func1 and Func2, the value 5 gives
    // "Lower, Func2" and 9 gives "Lower, bit 3". Unnamed bits are written out, so different values
    // below 10000h never read alike.
    std::string out;
    unsigned bit = 0;
    for (const char* n : names) {
        if (value & (1u << bit)) out += (out.empty() ? "" : ", ") + std::string(n);
        ++bit;
    }
    for (; bit < 16; ++bit) {
        if (value & (1u << bit)) out += (out.empty() ? "bit " : ", bit ") + intToStr(int(bit));
    }
    return out.empty() ? "none" : out;
}

// Shape 0 would read "joined" here, so both callers test for zero first.
std::string shapeText(std::uint8_t shape) {
    std::string out;
    if (shape & kJoinBelow) out += " below";
    if (shape & kJoinRight) out += " right";
    if (shape & kJoinLeft) out += " left";
    if (shape & kJoinAbove) out += " above";
    return "joined" + out;
}

// The key code and the position code don't count: a key that has only those is left out of
// describeSetup.
bool interesting(const KeyEntry& k) {
    return !k.lower().empty() || !k.definition[1].empty() || !k.definition[2].empty() ||
           k.repeatLevels != 0 || k.shape != 0;
}

}  // namespace

std::string hexBytes(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        if (!out.empty()) out += ' ';
        // The cast keeps bytes from 80h up from turning negative where char is signed.
        out += hexByte(static_cast<std::uint8_t>(c));
    }
    return out;
}

std::string_view languageName(KeyboardLanguage language) {
    static constexpr const char* kNames[] = {"USA",    "UK",      "SPAIN",       "ITALY", "GERMANY",
                                             "FRANCE", "BELGIUM", "SWITZERLAND", "POLISH"};
    // The names stand in language-number order, and knownLanguage guards the index, so a number
    // outside the list reads "unknown".
    return knownLanguage(language) ? kNames[languageNumber(language)] : "unknown";
}

std::string displayDefinition(std::string_view definition, KeyboardLanguage language) {
    if (const auto bracket = definitionToKeysText(definition, language)) return *bracket;
    // The "raw:" mark tells a byte dump from bracket text, which could otherwise look the same.
    return "raw:" + hexBytes(definition);
}

std::vector<OptionField> optionFields(const KeyboardSetup& s) {
    const KeyboardOptions& o = s.options;
    const MsrSettings& m = s.msr;
    const KeyboardLanguage lang = o.language;
    const auto number = [](unsigned n) { return intToStr(static_cast<std::int32_t>(n)); };
    const auto definition = [&](const char* label, const DefinitionText& d) {
        // The line shows the definition as the language reads it, while the content holds its bare
        // bytes, so comparing contents doesn't depend on the language.
        return OptionField{std::string(label) + displayDefinition(d, lang), d.str()};
    };
    // diffSetups pairs two of these lists by index, so the number and order of the fields must not
    // depend on the setup's values. A setting with nothing in it still needs its entry.
    return {
        {"keyboard type     " + number(typeNumber(o.keyboardType)) + " " +
             std::string(keyboardTypeTraits(o.keyboardType).name),
         number(typeNumber(o.keyboardType))},
        {"key click         " + onOff(o.keyClick != 0) +
             (o.keyClick > 1 ? " (" + number(o.keyClick) + ")" : std::string()),
         number(o.keyClick)},
        {"macro play delay  " + o.macroPlayDelay.str(), o.macroPlayDelay.str()},
        {"key delay time    " + o.keyDelayTime.str(), o.keyDelayTime.str()},
        {"language          " + number(languageNumber(o.language)) + " " +
             std::string(languageName(lang)),
         number(languageNumber(o.language))},
        {"tracks            " + bits(m.tracks, {"ISO 1", "ISO 2", "AAMVA 1", "AAMVA 2"}),
         number(m.tracks)},
        {"reader options    " + bits(m.options, {"B/F+checksum", "sentinels", "lower case"}),
         number(m.options)},
        {"data play delay   " + m.dataPlayDelay.str(), m.dataPlayDelay.str()},
        definition("header key        ", m.headerKey),
        definition("separator key     ", m.separatorKey),
        definition("inter-tracks key  ", m.interTrackKey),
        definition("trailer key       ", m.trailerKey),
    };
}

std::vector<std::string> describeOptions(const KeyboardSetup& s) {
    std::vector<std::string> lines;
    // The lines can be moved out because the list is a temporary that belongs to this loop.
    for (OptionField& f : optionFields(s))
        lines.push_back(std::move(f.line));
    return lines;
}

std::string describeRepeat(std::uint8_t repeatLevels) {
    return bits(repeatLevels, {"Lower", "Func1", "Func2"});
}

std::string describeShape(std::uint8_t shape) {
    return shape == 0 ? "single" : shapeText(shape);
}

std::vector<std::string> describeSetup(const KeyboardSetup& s) {
    const KeyboardLanguage lang = s.options.language;
    std::vector<std::string> out = describeOptions(s);
    for (int n = 1; n <= kKeyCount; ++n) {
        const KeyEntry& k = s.key(n);
        // Keys with no definition, repeat flag or shape are skipped, which keeps an almost empty
        // setup short.
        if (!interesting(k)) continue;
        const KeyPosition p = keyPosition(n);
        std::string head =
            "key " + intToStr(p.row) + "," + intToStr(p.column) + "  code " + hexBytes(k.keyCode);
        // The mask leaves just the three named levels, so no "bit N" appears here, unlike in
        // describeRepeat. A key with only higher bits set still gets its heading, but without a
        // repeat part.
        if (k.repeatLevels & 7) {
            head += "  repeat " + bits(k.repeatLevels & 7, {"Lower", "Func1", "Func2"});
        }
        if (k.shape) head += "  " + shapeText(k.shape);
        out.push_back(head);
        for (const KeyLevel level : kKeyLevels) {
            // Tests for emptiness alone, so a definition made only of separators is shown here
            // although the export drops it.
            if (k.level(level).empty()) continue;
            out.push_back("  " + std::string(levelName(level)) + "  " +
                          displayDefinition(k.level(level), lang));
        }
    }
    return out;
}

namespace {

void appendKeyLines(const KeyboardSetup& s, int row, int column, KeysExport& out) {
    const KeyEntry& k = s.keyAt(row, column);
    for (const KeyLevel level : kKeyLevels) {
        const DefinitionText& d = k.level(level);
        // Separators without a token between them (the empty keys of old setup files) define
        // nothing, as an empty definition does.
        if (d.empty() || definitionTokens(d).empty()) continue;
        const std::string where =
            intToStr(row) + "," + intToStr(column) + "," + intToStr(levelNumber(level));
        // A definition that defines something ends up in exactly one of the two lists. One that
        // can't be written in brackets never becomes a line, since a keys file has no form for raw
        // bytes; its place, level and bytes go to problems for the caller to report.
        if (const auto bracket = definitionToKeysText(d, s.options.language)) {
            out.lines.push_back(where + "," + *bracket);
        } else {
            out.problems.push_back(where + " (" + std::string(levelName(level)) +
                                   "): no bracket form writes " + hexBytes(d));
        }
    }
}

}  // namespace

// Keys come in key-number order and levels in kKeyLevels order, so equal setups export equal
// lists.
KeysExport exportKeysLines(const KeyboardSetup& s) {
    KeysExport out;
    for (int n = 1; n <= kKeyCount; ++n) {
        const KeyPosition p = keyPosition(n);
        appendKeyLines(s, p.row, p.column, out);
    }
    return out;
}

// Uses the same helper as the whole export, so a key's lines and problems read the same either
// way. A key with nothing defined leaves both lists empty.
KeysExport exportKeyLines(const KeyboardSetup& s, int row, int column) {
    KeysExport out;
    appendKeyLines(s, row, column, out);
    return out;
}

}  // namespace talvo
