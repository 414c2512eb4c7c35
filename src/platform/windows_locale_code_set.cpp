// On Windows no typed bytes are read: the console reports its keys with their UTF-16
// characters (platform/windows_terminal.h), so the code set is UTF-8 for what is decoded.
#include "platform/locale_code_set.h"

namespace talvo {

InputCodeSet localeInputCodeSet(const char*) {
    return {};
}

}  // namespace talvo
