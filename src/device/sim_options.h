// The options of the simulated keyboard: "transcript=PATH,version=N,fail=N,nak=N,badecho=N,
// corners=MS,language=N,units=N,swap=MS", each optional, in any order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/keyboard_language.h"

namespace talvo {

struct SimOptions {
    std::string transcript;                        // host path of the transcript; empty: none
    std::optional<int> version = 1;                // ROM version 0 to 9; nullopt: no answer
    int fail = 0;                                  // this frame (from 1) gets no answer
    int nak = 0;                                   // this frame is answered with '-'
    int badEcho = 0;                               // this keyboard-interface frame's echo is wrong
    std::optional<std::uint32_t> cornersMs = 500;  // signature delay; nullopt: never
    KeyboardLanguage language =
        KeyboardLanguage::usa;    // the national layout of the PC it types into, 0 USA to 8
    int units = 1;                // keyboards programmed one after another
    std::uint32_t swapMs = 1000;  // silence between one unit's end and the next
};

struct SimOptionsParse {
    std::optional<SimOptions> options;
    std::string error;  // why there are none
};

SimOptionsParse parseSimOptions(std::string_view text);

}  // namespace talvo
