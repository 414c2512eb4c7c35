// Building setups for tests: keys by bracket text, a new setup of a keyboard type.
#pragma once

#include <string>
#include <string_view>

#include "core/keyboard_setup.h"
#include "keys/definition_text.h"

namespace talvo::test {

inline std::string def(std::string_view bracket) {
    return bracketToDefinition(bracket, KeyboardLanguage::usa).value_or(std::string());
}

inline KeyboardSetup newSetupOfType(KeyboardType type) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = type;
    s.keypadMode = type == KeyboardType::slatePad;
    if (s.keypadMode) s.applyKeypadRule();
    return s;
}

}  // namespace talvo::test
