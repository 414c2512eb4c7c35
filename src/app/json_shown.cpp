#include "json_shown.h"

namespace talvo {
namespace {

using nlohmann::json;

// A cut never splits a UTF-8 character.
std::size_t characterStart(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// Appends the value's text until `out` is longer than `budget`. Every level of an array or
// object writes a character first, so the recursion goes at most `budget` deep.
void write(const json& v, std::string& out, std::size_t budget) {
    if (out.size() > budget) return;
    if (v.is_array()) {
        out += '[';
        bool first = true;
        for (const json& element : v) {
            if (out.size() > budget) return;
            if (!first) out += ',';
            first = false;
            write(element, out, budget);
        }
        out += ']';
    } else if (v.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, element] : v.items()) {
            if (out.size() > budget) return;
            if (!first) out += ',';
            first = false;
            out += shownString(key);
            out += ':';
            write(element, out, budget);
        }
        out += '}';
    } else if (v.is_string()) {
        out += shownString(v.get_ref<const std::string&>());
    } else {
        out += v.dump();
    }
}

std::string cut(std::string text) {
    if (text.size() <= kShownLength) return text;
    text.resize(characterStart(text, kShownLength - 3));
    return text + "...";
}

}  // namespace

std::string shownString(std::string_view utf8) {
    // Only what can be shown is converted; the quotes and escapes take at most a few more.
    const std::size_t take = characterStart(utf8, std::min(utf8.size(), kShownLength + 1));
    std::string text = json(std::string(utf8.substr(0, take)))
                           .dump(-1, ' ', false, json::error_handler_t::replace);
    if (take < utf8.size()) text.pop_back();  // the closing quote of a string cut short
    return cut(std::move(text));
}

std::string shownValue(const json& value) {
    std::string out;
    write(value, out, kShownLength);
    return cut(std::move(out));
}

}  // namespace talvo
