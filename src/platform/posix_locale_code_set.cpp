#include <langinfo.h>
#include <locale.h>

#include <cwchar>

#include "platform/locale_code_set.h"

namespace talvo {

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
