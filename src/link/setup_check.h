// What would go wrong when a setup is programmed or used, found without a keyboard: the rules of
// `kbdtool check`, each finding named by its place (a key and level, a stripe-reader key, or the
// setup) and its rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/setup_file.h"

namespace talvo {

enum class Severity : std::uint8_t { error, warning };

struct CheckFinding {
    Severity severity = Severity::error;
    std::string_view rule;  // "image-size", "unknown-key" ...
    int row = 0;            // the key, or 0
    int column = 0;
    int level = 0;               // 1 Lower, 2 Func1, 3 Func2; 0 for the key as a whole
    std::string_view stripeKey;  // "trailerKey" ..., or empty
    std::string text;            // CP437
};

// What the program that reads the keyboard's output needs of a setup. A field left out is not
// checked; texts are in bracket form, CP437.
struct CheckProfile {
    std::optional<std::string> trailerKey;  // the trailer it needs, "[Enter]"
    std::optional<bool> readsTrack1;        // track 1 (ISO or AAMVA) read, or not read
    std::optional<bool> keepsSentinels;     // the start and end sentinels sent, or not
    std::optional<int> maxFieldCharacters;  // the most characters its card field takes
    struct RequiredKey {
        std::string name;   // "Total"
        std::string lower;  // what the key types, "[F12]"
    };
    std::vector<RequiredKey> requiredKeys;
};

// Every rule of the check, in the order they are applied: its name and what it finds, for
// documentation and --help.
struct CheckRule {
    std::string_view name;
    Severity severity;
    std::string_view finds;
};
const std::vector<CheckRule>& checkRules();

// The findings for a setup as it was read (the keypad rule not applied, so that what a keypad
// would drop shows), the texts of its file that were too long, and the profile when given; in
// the order of the rules, keys in key-number order.
std::vector<CheckFinding> checkSetup(const KeyboardSetup& setup,
                                     const std::vector<OverlongText>& overlong,
                                     const CheckProfile* profile);

}  // namespace talvo
