/*
 * Turns the name of a key into its two-byte code. One modifier prefix is split off, the rest is
 * looked up in the national table and then in the main one, and the entry's flags are combined
 * with the modifier. A name that is empty, too long or unknown gives the zero code.
 */
#include "keys/key_code.h"

#include "core/strings.h"
#include "keys/key_name_index.h"

namespace talvo {
namespace {

bool isCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// The first characters of `name`, upper-cased, are `prefix`.
bool hasPrefixNoCase(std::string_view name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (upCaseNational(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

KeyCode keyCodeFromBytes(std::string_view bytes) {
    KeyCode k;
    if (!bytes.empty()) k.key = static_cast<std::uint8_t>(bytes[0]);
    if (bytes.size() > 1) k.flags = static_cast<std::uint8_t>(bytes[1]);
    return k;
}

KeyNameParts splitKeyName(std::string_view name) {
    KeyNameParts parts{name, 0};
    // A lone # is a key name itself, so something must follow it. The # is cut from name as well,
    // so the tests below see the rest: #Alta ends as Alt with a, without the hash flag.
    if (name.size() > 1 && name[0] == '#') {
        name.remove_prefix(1);
        parts = {name, kFlagHash};
    }
    if (name.size() > 3 && hasPrefixNoCase(name, "ALT")) parts = {name.substr(3), kFlagAlt};
    // Shft is a key of its own and must not be read as Shift with ft.
    if (name.size() > 2 && hasPrefixNoCase(name, "SH") && name != "Shft" &&
        name.substr(1, 4) != "Shft") {
        parts = {name.substr(2), kFlagShift};
    }
    if (name.size() > 1 && name[0] == '^') parts = {name.substr(1), kFlagCtrl};
    return parts;
}

const KeyNameEntry* keyNameEntry(std::string_view base, KeyboardLanguage language) {
    char letter = 0;
    if (base.size() == 1 && isCapital(base[0])) {
        letter = static_cast<char>(base[0] + 0x20);
        base = std::string_view(&letter, 1);
    }
    const std::uint16_t table = languageNumber(language);
    // French a is 15h from its own table; b has no row there and comes from the main one as 32h.
    const KeyNameEntry* e = table >= 1 && table <= 8 ? findKeyName(table, base) : nullptr;
    return e ? e : findKeyName(0, base);
}

KeyCode nameToKeyCode(std::string_view name, KeyboardLanguage language) {
    if (name.empty() || name.size() > kMaxString) return {};
    auto [base, modifier] = splitKeyName(name);
    // No table name is longer than eight characters.
    if (base.size() > 8) return {};
    // A capital letter alone is Shift and the letter.
    if (modifier == 0 && name.size() == 1 && isCapital(name[0])) modifier = kFlagShift;
    const KeyNameEntry* e = keyNameEntry(base, language);
    if (!e) return {};
    std::uint8_t flags = e->flags;
    // Extended gives way to Alt, Shift or Ctrl: AltHome is 6Ch with flags 08h, while #Home keeps
    // both bits, 60h.
    if (flags == kFlagExtended &&
        (modifier == kFlagAlt || modifier == kFlagShift || modifier == kFlagCtrl)) {
        flags = 0;
    }
    return {e->key, static_cast<std::uint8_t>(flags | modifier)};
}

}  // namespace talvo
