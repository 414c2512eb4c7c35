/*
 * Writes a setup as a JSON document and builds a setup back from one. Going out, a key is compared
 * with the same key of an empty setup of that keyboard type and listed only if it differs. Coming
 * in, a builder starts from a new setup, lays the document's fields over it and notes what it
 * cannot take without stopping, so one run can name several errors. Keyboard options have to be
 * read first: bracket text is converted in the setup's language, and the keypad check goes by its
 * type. The keypad rule comes last, once the keys are in.
 */
#include "setup_json.h"

#include <array>
#include <map>
#include <optional>
#include <utility>

#include "core/strings.h"
#include "json_path.h"
#include "json_shown.h"
#include "keys/definition_text.h"
#include "keys/setup_text.h"
#include "platform/cp437.h"

namespace talvo {
namespace {

using nlohmann::json;

// The index is the level in KeyEntry::definition, so "func1" is definition[1]; the order must not
// change.
constexpr std::array<const char*, 3> kLevelFields = {"lower", "func1", "func2"};

// A setup of this keyboard type where nothing was given: a new setup's keys, the keypad rule
// applied.
KeyboardSetup emptySetupOfType(KeyboardType type) {
    // The type goes in before the rule is applied, because whether a setup is a keypad is read
    // from its type.
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = type;
    s.applyKeypadRule();
    return s;
}

// Compares what keyJson writes apart from the key's place. A field added there belongs here too,
// or a key that differs in nothing else would be missing from the document.
bool sameContent(const KeyEntry& a, const KeyEntry& b) {
    return a.positionCode == b.positionCode && a.keyCode == b.keyCode.str() &&
           a.definition[0] == b.definition[0].str() && a.definition[1] == b.definition[1].str() &&
           a.definition[2] == b.definition[2].str() && a.repeatLevels == b.repeatLevels &&
           a.shape == b.shape;
}

// The bracket form in UTF-8, when it leads back to exactly these bytes.
std::optional<std::string> bracketUtf8(std::string_view definition, KeyboardLanguage language) {
    // Null here costs no content: definitionToJson still writes the bytes as hex.
    const auto bracket = definitionToBracket(definition, language);
    if (!bracket) return std::nullopt;
    std::string utf8 = cp437::toUtf8(*bracket);
    // A zero byte shows as a blank, and a blank is not a zero byte.
    if (cp437::fromUtf8(utf8) != *bracket) return std::nullopt;
    return utf8;
}

// A delay as the file keeps it: the low byte of its number.
std::string storedNumber(std::string_view text) {
    // The text "300" is 0x12C, whose low byte 0x2C comes out as "44"; numbers from 0 to 255 keep
    // their value.
    return intToStr(static_cast<std::uint16_t>(toNumber(text)) & 0xFF);
}

// Row and column are written because the index in the array does not tell the key: keys without a
// difference are left out of it.
json keyJson(const KeyEntry& k, KeyPosition p, KeyboardLanguage language) {
    json key = {{"row", p.row},
                {"column", p.column},
                {"keyCode", hexBytes(k.keyCode)},
                {"repeatLevels", k.repeatLevels},
                {"shape", k.shape},
                {"positionCode", k.positionCode}};
    for (std::size_t level = 0; level < kLevelFields.size(); ++level) {
        const DefinitionText& d = k.definition[level];
        // An empty level is written as null, which the reader turns into an empty definition,
        // while a level that is absent would be left as it was.
        key[kLevelFields[level]] = d.empty() ? json(nullptr) : definitionToJson(d, language);
    }
    return key;
}

// The digit's value, 0 to 15, in either letter case; null for any other character.
std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return std::nullopt;
}

// "F9 46 31 F9" to its bytes.
std::optional<std::string> parseHex(std::string_view hex) {
    std::string bytes;
    // Each step takes two digits and the blank after them. In "F9 46" the first step reads 15 * 16
    // + 9 = 249 and the second 4 * 16 + 6 = 70. "F94" fails on the missing blank and "F" on the
    // missing second digit; a single blank at the end is accepted, and empty text gives no bytes.
    for (std::size_t i = 0; i < hex.size(); i += 3) {
        const auto high = hexDigit(hex[i]);
        const auto low = i + 1 < hex.size() ? hexDigit(hex[i + 1]) : std::nullopt;
        if (!high || !low || (i + 2 < hex.size() && hex[i + 2] != ' ')) return std::nullopt;
        bytes += static_cast<char>(*high * 16 + *low);
    }
    return bytes;
}

// A bracket text that ends inside a bracket: the conversion drops the unfinished name.
bool endsInsideBracket(std::string_view text) {
    // A second '[' straight after the first closes the bracket, so "[[" is complete. Later in a
    // name it is part of that name: "[F1" and "[F[" both end inside, "[F1]" does not.
    bool inside = false;
    bool nameEmpty = false;
    for (char c : text) {
        if (!inside) {
            if (c == '[') inside = nameEmpty = true;
        } else if (c == ']' || (c == '[' && nameEmpty)) {
            inside = false;
        } else {
            nameEmpty = false;
        }
    }
    return inside;
}

// Builds the setup field by field, collecting what it cannot take.
class SetupBuilder {
  public:
    // The result is moved out at the end, so a builder serves for one document only.
    SetupFromJson build(const json& document) {
        out_.setup.newSetup();
        const json& keyboard = field(document, "keyboard");
        readKeyboard(keyboard);
        readStripeReader(field(document, "stripeReader"));
        const json& keys = field(document, "keys");
        // The index in the path is that of the document passed in. For a merged document, the
        // merger later translates it to the place in the document that gave the key.
        if (keys.is_array()) {
            for (std::size_t i = 0; i < keys.size(); ++i)
                readKey(keys[i], elementPath("keys", i));
        }
        // Applied after the keys, since checkKeypad has to see what the document gave for keys
        // beside the pad before the rule changes them.
        out_.setup.applyKeypadRule();
        out_.setup.loadedFormat = LoadedFormat::current;
        return std::move(out_);
    }

  private:
    // Anything absent comes back as one shared null, so callers need only test the value's type. A
    // field given as null looks the same as a missing one here. The reference otherwise points
    // into the document, which must outlive it.
    static const json& field(const json& object, const char* name) {
        static const json kMissing;
        if (!object.is_object()) return kMissing;
        const auto it = object.find(name);
        return it == object.end() ? kMissing : *it;
    }

    void error(const std::string& path, const std::string& message) {
        out_.errors.push_back(pathMessage(path, message));
    }

    // A missing, null or non-integer value leaves the target alone, which is how a new setup's
    // value stays in force.
    template <class T>
    void integer(const json& object, const char* name, T& target) {
        const json& v = field(object, name);
        if (v.is_number_integer()) target = static_cast<T>(v.get<std::int64_t>());
    }

    // A delay: a number, or its decimal text, 0 to 255.
    void numberText(const json& object, const char* name, const std::string& path,
                    NumberText& target) {
        const json& v = field(object, name);
        if (v.is_number_integer()) {
            target = intToStr(static_cast<std::int32_t>(v.get<std::int64_t>()));
        } else if (v.is_string()) {
            const std::string& text = v.get_ref<const std::string&>();
            // A text that is not 1 to 3 digits is the schema's finding.
            const bool digits = !text.empty() && text.size() <= 3 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            // Three digits can still be too large: "300" passes the digit test and is refused
            // here, while "255" and "007" are stored as written.
            if (digits && toNumber(text) > 255) {
                error(fieldPath(path, name), shownString(text) + " is not within 0 to 255");
            } else {
                target = text;
            }
        }
    }

    std::optional<std::string> fromBracket(const std::string& utf8, const std::string& path,
                                           KeyboardLanguage language) {
        std::size_t pos = 0;
        // Characters are tested one by one before the whole text is converted, because the
        // conversion returns a plain string that cannot tell which of them failed. The first
        // failure ends the reading of this text.
        while (pos < utf8.size()) {
            const auto cp = cp437::decodeUtf8At(utf8, pos);
            if (!cp || !cp437::fromUnicode(*cp)) {
                error(path,
                      shownString(utf8) + " holds a character that code page 437 cannot hold");
                return std::nullopt;
            }
        }
        const std::string text = cp437::fromUtf8(utf8);
        bool badCharacter = false;
        bool badName = false;
        // The callback only raises flags, so several unknown names in one text give one error, and
        // a text with both kinds of mistake gives two.
        const auto definition = bracketToDefinition(text, language, [&](BracketError e) {
            (e == BracketError::invalidKeyCharacter ? badCharacter : badName) = true;
            return true;
        });
        if (badCharacter) error(path, shownString(utf8) + " holds a character that is no key");
        if (badName) error(path, shownString(utf8) + " holds a name in [] that names no key");
        if (endsInsideBracket(text)) error(path, shownString(utf8) + " ends inside [ ]");
        if (badCharacter || badName || endsInsideBracket(text) || !definition) return std::nullopt;
        // The size is taken after the conversion, as it is the bytes that are stored and not the
        // bracket text. The message spells the limit out as 60 and has to follow kCapacity.
        if (definition->size() > DefinitionText::kCapacity) {
            error(path, shownString(utf8) + " needs " + std::to_string(definition->size()) +
                            " bytes, more than the 60 a definition holds");
            return std::nullopt;
        }
        return definition;
    }

    // A definition: bracket text, {text, hex}, or null.
    std::optional<std::string> definition(const json& v, const std::string& path,
                                          KeyboardLanguage language) {
        // A null result tells the caller to leave its target as it is; an empty string is a real
        // result that empties it. A value that is neither text nor object, null among them, gives
        // the empty string.
        if (v.is_string()) return fromBracket(v.get_ref<const std::string&>(), path, language);
        if (!v.is_object()) return std::string();
        std::optional<std::string> fromText;
        std::optional<std::string> fromHex;
        const json& text = field(v, "text");
        const json& hex = field(v, "hex");
        if (text.is_string()) {
            fromText = fromBracket(text.get_ref<const std::string&>(), path, language);
            // The error is already noted, so a comparison with the hex would only add a second one
            // for the same mistake.
            if (!fromText) return std::nullopt;
        }
        if (hex.is_string()) {
            fromHex = parseHex(hex.get_ref<const std::string&>());
            // Bytes that are not of the schema's form are the schema's finding.
            if (!fromHex || fromHex->size() > DefinitionText::kCapacity) return std::nullopt;
        }
        // Compared as bytes, so hex written "f9" or "F9" agrees with the same text. With only one
        // of the two given there is nothing to compare.
        if (fromText && fromHex && *fromText != *fromHex) {
            error(path, "text " + shownValue(text) + " and hex " + shownValue(hex) +
                            " are different definitions; give one of them");
            return std::nullopt;
        }
        // Where both are given they are equal by now, so either would do. An object with neither
        // is an empty definition.
        return fromHex ? fromHex : fromText ? fromText : std::string();
    }

    void definitionField(const json& object, const char* name, const std::string& path,
                         DefinitionText& target) {
        // The lookup is done here and not through field(), which cannot tell a missing field from
        // null: missing keeps the definition, null empties it.
        const auto it = object.is_object() ? object.find(name) : object.end();
        if (it == object.end()) return;
        if (auto d = definition(*it, fieldPath(path, name), out_.setup.options.language)) {
            target = *d;
        }
    }

    // The type and language are taken from their numbers alone. The typeName and languageName that
    // setupToJson writes beside them are not read back, so changing just a name has no effect.
    void readKeyboard(const json& k) {
        KeyboardOptions& o = out_.setup.options;
        integer(k, "type", o.keyboardType);
        integer(k, "keyClick", o.keyClick);
        integer(k, "language", o.language);
        numberText(k, "macroPlayDelay", "keyboard", o.macroPlayDelay);
        numberText(k, "keyDelayTime", "keyboard", o.keyDelayTime);
    }

    void readStripeReader(const json& r) {
        MsrSettings& m = out_.setup.msr;
        const std::string path = "stripeReader";
        integer(r, "tracks", m.tracks);
        integer(r, "options", m.options);
        numberText(r, "dataPlayDelay", path, m.dataPlayDelay);
        definitionField(r, "headerKey", path, m.headerKey);
        definitionField(r, "separatorKey", path, m.separatorKey);
        definitionField(r, "interTrackKey", path, m.interTrackKey);
        definitionField(r, "trailerKey", path, m.trailerKey);
    }

    // A key of a merged document: its row and column are there, each key once.
    void readKey(const json& k, const std::string& path) {
        // A key without a usable row and column is skipped with no error of its own.
        const json& row = field(k, "row");
        const json& column = field(k, "column");
        if (!row.is_number_integer() || !column.is_number_integer()) return;
        const std::int64_t r = row.get<std::int64_t>();
        const std::int64_t cc = column.get<std::int64_t>();
        // The range is tested on the 64-bit values before they are narrowed; 4294967297 would
        // otherwise turn into row 1.
        if (r < 1 || r > kRows || cc < 1 || cc > kColumns) return;
        const int n = keyNumber(static_cast<int>(r), static_cast<int>(cc));
        const std::string where =
            intToStr(static_cast<std::int32_t>(r)) + "," + intToStr(static_cast<std::int32_t>(cc));
        // The entry already holds a new setup's content, and the fields below replace only what
        // the document gives.
        KeyEntry& key = out_.setup.key(n);
        if (const json& code = field(k, "keyCode"); code.is_string()) {
            // Text that is not up to two bytes in hexadecimal is the schema's finding.
            if (const auto bytes = parseHex(code.get_ref<const std::string&>());
                bytes && bytes->size() <= KeyCodeText::kCapacity) {
                key.keyCode = *bytes;
            }
        }
        integer(k, "repeatLevels", key.repeatLevels);
        integer(k, "shape", key.shape);
        integer(k, "positionCode", key.positionCode);
        for (std::size_t level = 0; level < kLevelFields.size(); ++level)
            definitionField(k, kLevelFields[level], path, key.definition[level]);
        // Comes after the key's fields are read, because it judges the finished entry.
        checkKeypad(key, static_cast<int>(r), static_cast<int>(cc), path, where);
        // A shape the schema does not take is its finding.
        if (const json& shape = field(k, "shape");
            shape.is_null() ||
            (shape.is_number_integer() && shape.get<std::int64_t>() >= 0 &&
             shape.get<std::int64_t>() <= (kJoinBelow | kJoinRight | kJoinLeft | kJoinAbove))) {
            // With no shape given, the one the new setup holds is checked.
            checkShape(key.shape, n, path, where);
        }
    }

    // A keypad has 16 keys; the file keeps nothing but the shape and position of the others.
    void checkKeypad(const KeyEntry& key, int row, int column, const std::string& path,
                     const std::string& where) {
        if (!keyboardTypeTraits(out_.setup.options.keyboardType).keypad ||
            !isOutsideKeypad(row, column))
            return;
        // A code of nothing but zero bytes counts as empty, so "00 00" is accepted beside the pad
        // just as no code is.
        const bool emptyCode = key.keyCode.str().find_first_not_of('\0') == std::string::npos;
        if (!emptyCode || key.repeatLevels != 0 || !key.definition[0].empty() ||
            !key.definition[1].empty() || !key.definition[2].empty()) {
            error(path, "key " + where +
                            " is outside the 4 x 4 pad of keyboard type 4, which keeps no "
                            "definitions, key code or repeat flags for it");
        }
    }

    // A file whose corner keys 1,1 or 1,12 join outside the grid loads with every shape cleared.
    void checkShape(std::uint8_t shape, int number, const std::string& path,
                    const std::string& where) {
        // The directions that leave the grid at the two upper corners. Key 1,1 with kJoinLeft |
        // kJoinBelow is refused for its left part, while kJoinRight is fine there. For other keys
        // the mask is 0 and nothing is reported.
        const int outward = number == 1          ? (kJoinLeft | kJoinAbove)
                            : number == kColumns ? (kJoinRight | kJoinAbove)
                                                 : 0;
        if (!(shape & outward)) return;
        error(fieldPath(path, "shape"), std::to_string(shape) + " joins key " + where +
                                            " with a key outside the grid; a file holding it "
                                            "loads with every shape cleared");
    }

    // The setup so far and its errors. The readers also look up the language and keyboard type
    // here.
    SetupFromJson out_;
};

}  // namespace

json definitionToJson(std::string_view definition, KeyboardLanguage language) {
    const auto text = bracketUtf8(definition, language);
    return {{"text", text ? json(*text) : json(nullptr)}, {"hex", hexBytes(definition)}};
}

json setupToJson(const KeyboardSetup& s) {
    const KeyboardLanguage lang = s.options.language;
    json j;
    j["version"] = kSetupDocumentVersion;
    j["keyboard"] = {
        {"type", typeNumber(s.options.keyboardType)},
        {"typeName", std::string(keyboardTypeTraits(s.options.keyboardType).name)},
        {"keyClick", s.options.keyClick},
        {"macroPlayDelay", storedNumber(s.options.macroPlayDelay)},
        {"keyDelayTime", storedNumber(s.options.keyDelayTime)},
        {"language", languageNumber(s.options.language)},
        {"languageName", std::string(languageName(lang))},
    };
    j["stripeReader"] = {
        {"tracks", s.msr.tracks},
        {"options", s.msr.options},
        {"dataPlayDelay", storedNumber(s.msr.dataPlayDelay)},
        {"headerKey", definitionToJson(s.msr.headerKey, lang)},
        {"separatorKey", definitionToJson(s.msr.separatorKey, lang)},
        {"interTrackKey", definitionToJson(s.msr.interTrackKey, lang)},
        {"trailerKey", definitionToJson(s.msr.trailerKey, lang)},
    };
    // The comparison needs the same keyboard type, since the reader starts an unlisted key from a
    // new setup and applies that type's rule. Keys a keypad empties by its rule are thus not
    // listed.
    const KeyboardSetup empty = emptySetupOfType(s.options.keyboardType);
    json keys = json::array();
    for (int n = 1; n <= kKeyCount; ++n) {
        if (sameContent(s.key(n), empty.key(n))) continue;
        keys.push_back(keyJson(s.key(n), keyPosition(n), lang));
    }
    j["keys"] = std::move(keys);
    return j;
}

SetupFromJson setupFromJson(const json& document) {
    return SetupBuilder().build(document);
}

}  // namespace talvo
