/*
 * Compares two setups and writes each difference as removed and added lines. diffSetups first
 * pairs the option fields by index, then runs diffKey over the keys from 1 to kKeyCount. Stored
 * values decide what differs, and text is made only to show it. The helpers append to one list, so
 * the order of the calls is the order of the output.
 */
#include "keys/setup_diff.h"

#include "core/strings.h"
#include "keys/setup_text.h"

namespace talvo {
namespace {

void removed(std::vector<std::string>& out, const std::string& line) {
    out.push_back("- " + line);
}

void added(std::vector<std::string>& out, const std::string& line) {
    out.push_back("+ " + line);
}

// A definition in keys-file form. Two different definitions could only show alike when
// neither has a bracket form under its own language; then both show their bytes.
std::pair<std::string, std::string> definitionTexts(std::string_view a, KeyboardLanguage langA,
                                                    std::string_view b, KeyboardLanguage langB) {
    std::string ta = displayDefinition(a, langA);
    std::string tb = displayDefinition(b, langB);
    if (ta == tb) {
        ta = "raw:" + hexBytes(a);
        tb = "raw:" + hexBytes(b);
    }
    return {ta, tb};
}

void diffKey(std::vector<std::string>& out, int number, const KeyboardSetup& a,
             const KeyboardSetup& b) {
    const KeyEntry& ka = a.key(number);
    const KeyEntry& kb = b.key(number);
    const KeyPosition p = keyPosition(number);
    const std::string cell = intToStr(p.row) + "," + intToStr(p.column);
    for (const KeyLevel level : kKeyLevels) {
        const DefinitionText& da = ka.level(level);
        const DefinitionText& db = kb.level(level);
        // The bytes are compared, not their display. A change of language alone therefore gives no
        // key lines, even if the same bytes now read differently.
        if (da == db) continue;
        const auto [ta, tb] = definitionTexts(da, a.options.language, db, b.options.language);
        const std::string where = cell + "," + intToStr(levelNumber(level)) + ",";
        // An empty side gets no line, so a newly filled level shows as a single "+" line and a
        // cleared one as a single "-" line.
        if (!da.empty()) removed(out, where + ta);
        if (!db.empty()) added(out, where + tb);
    }
    // Unlike a definition, a changed attribute is written as a pair even when one side is zero or
    // empty; codeText writes "none" for an empty code.
    const auto attribute = [&](bool differs, const std::string& name, const std::string& va,
                               const std::string& vb) {
        if (!differs) return;
        removed(out, "key " + cell + " " + name + " " + va);
        added(out, "key " + cell + " " + name + " " + vb);
    };
    const auto codeText = [](const KeyCodeText& code) {
        return code.empty() ? std::string("none") : hexBytes(code);
    };
    // describeShape names only the joins it tests, so the hex byte keeps two shapes apart whose
    // words are the same.
    const auto shapeText = [](std::uint8_t shape) {
        return hexByte(shape) + " " + describeShape(shape);
    };
    attribute(ka.keyCode != kb.keyCode.str(), "code", codeText(ka.keyCode), codeText(kb.keyCode));
    attribute(ka.repeatLevels != kb.repeatLevels, "repeat", describeRepeat(ka.repeatLevels),
              describeRepeat(kb.repeatLevels));
    attribute(ka.shape != kb.shape, "shape", shapeText(ka.shape), shapeText(kb.shape));
    attribute(ka.positionCode != kb.positionCode, "position", intToStr(ka.positionCode),
              intToStr(kb.positionCode));
}

}  // namespace

std::vector<std::string> diffSetups(const KeyboardSetup& before, const KeyboardSetup& after) {
    std::vector<std::string> out;
    const std::vector<OptionField> oa = optionFields(before);
    const std::vector<OptionField> ob = optionFields(after);
    // Both lists hold the same fields in the same order; show each changed one as a pair.
    for (std::size_t i = 0; i < oa.size() && i < ob.size(); ++i) {
        // Compares content, not line: a language change can alter how a header key is displayed
        // while its bytes stay the same, and that is no difference.
        if (oa[i].content == ob[i].content) continue;
        removed(out, oa[i].line);
        added(out, ob[i].line);
    }
    for (int n = 1; n <= kKeyCount; ++n)
        diffKey(out, n, before, after);
    return out;
}

}  // namespace talvo
