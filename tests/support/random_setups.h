// Random setups of a keyboard type that fit its memory: definitions of key names the tables
// give back as themselves (so that a keyboard's keystrokes, named again, read as the setup
// wrote them), random repeat flags, delays, language and stripe reader. For the tests that
// program a setup into the simulated keyboard and read back what every key types.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "keys/definition_text.h"
#include "keys/key_code.h"
#include "keys/key_name_table.h"
#include "keys/pc_keystrokes.h"
#include "support/setup_building.h"

namespace talvo::test {

// Key names that name themselves under `language`: keyCodeName of their code is the name.
// The Func keys are left out (they are roles, not keystrokes of a definition).
inline std::vector<std::string> selfNamingTokens(KeyboardLanguage language) {
    std::vector<std::string> names;
    const auto add = [&](std::string name) {
        const KeyCode code = nameToKeyCode(name, language);
        if (code.isNone() || code.flags == kFlagSpecial) return;
        if (keyCodeName(code, language) != name) return;
        for (const std::string& n : names)
            if (n == name) return;
        names.push_back(std::move(name));
    };
    for (auto table : {nationalKeyTable(language), keyNameTable()}) {
        for (const KeyNameEntry& e : table) {
            if (e.length == 0) continue;
            const std::string name(e.nameView());
            add(name);
            if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
                add(std::string(1, static_cast<char>(name[0] - 0x20)));
        }
    }
    for (const char* n : {"AltF4", "AltX", "^A", "ShF1", "#Enter", "^Left", "AltSpc"})
        add(n);
    return names;
}

struct RandomSetupShape {
    KeyboardType type;
    KeyboardLanguage language = KeyboardLanguage::usa;
};

// A setup of `type` that fits: a keyboard without macros gets one token per Lower definition,
// a reduced-macro keyboard no Func2 and a dozen macro keys at most, the keypad only its pad.
// `mostMacros` limits the macro keys further (a shorter run over a real line).
inline KeyboardSetup randomSetup(KeyboardType type, std::mt19937& rng, KeyboardLanguage language,
                                 int mostMacros = 30) {
    KeyboardSetup s = newSetupOfType(type);
    s.options.language = language;
    const std::vector<std::string> tokens = selfNamingTokens(language);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto definition = [&](int most) {
        std::string text;
        const int count = 1 + pick(most);
        for (int i = 0; i < count; ++i) {
            std::string longer = text;
            appendToken(longer,
                        tokens[static_cast<std::size_t>(pick(static_cast<int>(tokens.size())))]);
            if (longer.size() > DefinitionText::kCapacity) break;  // whole tokens only
            text = std::move(longer);
        }
        return text;
    };
    s.options.keyClick = static_cast<std::uint16_t>(pick(2));
    s.options.macroPlayDelay = std::to_string(pick(21));
    s.options.keyDelayTime = std::to_string(1 + pick(40));
    int macros = 0;
    if (type == KeyboardType::reducedMacros && mostMacros > 12) mostMacros = 12;
    for (int n = 1; n <= kKeyCount; ++n) {
        const KeyPosition p = keyPosition(n);
        if (s.keypadMode && isOutsideKeypad(p.row, p.column)) continue;
        KeyEntry& k = s.key(n);
        if (pick(10) < 3) continue;  // undefined
        k.repeatLevels = static_cast<std::uint8_t>(pick(8));
        if (type == KeyboardType::noMacros || macros >= mostMacros || pick(10) < 5) {
            k.lower() = definition(1);
            continue;
        }
        ++macros;
        if (pick(10) < 8) k.lower() = definition(5);
        if (pick(10) < 5) k.level(KeyLevel::func1) = definition(3);
        if (type != KeyboardType::reducedMacros && pick(10) < 4)
            k.level(KeyLevel::func2) = definition(3);
    }
    s.msr.tracks = static_cast<std::uint16_t>(pick(16));
    s.msr.options = static_cast<std::uint16_t>(pick(8));
    s.msr.dataPlayDelay = std::to_string(1 + pick(10));
    s.msr.headerKey = pick(2) ? definition(2) : std::string();
    s.msr.separatorKey = definition(1);
    s.msr.interTrackKey = pick(2) ? definition(2) : std::string();
    s.msr.trailerKey = definition(2);
    return s;
}

}  // namespace talvo::test
