#include "platform/locale_code_set.h"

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

}  // namespace talvo
