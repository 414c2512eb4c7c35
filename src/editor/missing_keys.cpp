#include "editor/missing_keys.h"

#include <array>

#include "core/commands.h"

namespace talvo {
namespace {

constexpr std::array<SpecialMenuExtra, 8> kExtras = {{
    {"~A~. Left Shift", cmdSpecialLeftShift, "LShft"},
    {"~B~. Right Shift", cmdSpecialRightShift, "RShft"},
    {"~C~. Left Ctrl", cmdSpecialLeftCtrl, "LCtrl"},
    {"~D~. Right Ctrl", cmdSpecialRightCtrl, "RCtrl"},
    {"~E~. Left Alt", cmdSpecialLeftAlt, "LAlt"},
    {"~F~. Right Alt", cmdSpecialRightAlt, "RAlt"},
    {"~G~. Num key", cmdSpecialNum, "Num"},
    {"~H~. F12 key", cmdSpecialF12, "F12"},
}};

}  // namespace

std::span<const SpecialMenuExtra> specialMenuExtras(PcKeyboard& keyboard) {
    if (!needsSubstitutes(keyboard)) return {};
    return kExtras;
}

std::string_view specialMenuExtraToken(std::uint16_t command) {
    for (const SpecialMenuExtra& e : kExtras) {
        if (e.command == command) return e.token;
    }
    return {};
}

}  // namespace talvo
