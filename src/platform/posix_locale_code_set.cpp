#include "platform/locale_code_set.h"

#include <langinfo.h>
#include <locale.h>

#include <cwchar>
#include <string>

namespace talvo {
namespace {

// The name with letters in lower case and '-', '_' and '.' left out: "UTF-8" and "utf8" alike.
std::string normalised(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c == '-' || c == '_' || c == '.') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

}  // namespace

bool takenAsUtf8(std::string_view codeSetName) {
    const std::string n = normalised(codeSetName);
    return n.empty() || n == "utf8" || n == "ansix341968" || n == "ascii" || n == "usascii";
}

InputCodeSet localeInputCodeSet(const char* localeName) {
    InputCodeSet set;
    // The locale is looked at on its own, so that the program's own locale stays "C".
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, localeName, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return set;
    if (!takenAsUtf8(::nl_langinfo_l(CODESET, locale))) {
        set.utf8 = false;
        const locale_t before = ::uselocale(locale);
        for (int b = 0x80; b <= 0xFF; ++b) {
            const std::wint_t ch = std::btowc(b);
            set.highBytes[static_cast<std::size_t>(b - 0x80)] =
                ch == WEOF ? 0 : static_cast<char32_t>(ch);
        }
        ::uselocale(before);
    }
    ::freelocale(locale);
    return set;
}

}  // namespace talvo
