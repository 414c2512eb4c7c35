// The keystroke words a terminal decoder makes of some bytes, once the lone-Esc time-out has
// passed: presses and repeats of keys that give a word, releases and bare modifiers left out.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/input_decoder.h"

namespace talvo::test {

// The words of the events the decoder holds now.
inline std::vector<std::uint16_t> keyWords(InputDecoder& decoder) {
    std::vector<std::uint16_t> out;
    InputEvent e;
    while (decoder.next(e))
        if (e.kind == InputKind::key && e.key.action != KeyAction::release && e.key.code != 0)
            out.push_back(e.key.code);
    return out;
}

inline std::vector<std::uint16_t> decodedKeys(InputDecoder& decoder, std::string_view bytes) {
    decoder.feed(bytes, 0);
    decoder.expire(1000);
    return keyWords(decoder);
}

}  // namespace talvo::test
