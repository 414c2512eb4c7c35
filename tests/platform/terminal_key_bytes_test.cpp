/*
 * Turns BIOS-style key words into the bytes a terminal sends and decodes them again, expecting the
 * same word. The words come from a fixed list and from the named keys under each modifier.
 */
#include "platform/terminal_key_bytes.h"

#include <gtest/gtest.h>

#include "platform/key_words.h"
#include "support/decoded_keys.h"

namespace talvo {
namespace {

// Every word a keyboard types comes back through the terminal decoder as that word.
TEST(TerminalKeyBytes, TheDecoderGivesEveryWordBack) {
    std::vector<std::uint16_t> words = {0x1E61, 0x1E41, 0x0221, 0x3920, 0x0082, 0x1E01,
                                        0x2D00, 0x7800, 0x4737, 0x4838, 0x532E, 0x372A,
                                        0x4A2D, 0x4E2B, 0xE02F, 0xE00D, 0x0F00, 0x0E08};
    for (int k = 0; k <= static_cast<int>(NamedKey::pgDn); ++k) {
        for (std::uint8_t mods : {std::uint8_t{0}, kModShift, kModCtrl, kModAlt}) {
            const std::uint16_t w = namedKeyCode(static_cast<NamedKey>(k), mods);
            // Zero means the key has no word with that modifier, so there is nothing to send.
            if (w != 0 && static_cast<NamedKey>(k) != NamedKey::center) words.push_back(w);
        }
    }
    for (NamedKey k : {NamedKey::enter, NamedKey::esc, NamedKey::tab})
        words.push_back(namedKeyCode(k, 0));
    for (std::uint16_t w : words) {
        const std::string bytes = terminalKeyBytes(w);
        ASSERT_FALSE(bytes.empty()) << std::hex << w;
        // A new decoder for each word keeps unfinished input from reaching the next; comparing the
        // whole list also catches extra words.
        InputDecoder d;
        EXPECT_EQ(test::decodedKeys(d, bytes), std::vector<std::uint16_t>{w})
            << std::hex << w << " " << testing::PrintToString(bytes);
    }
    EXPECT_EQ(terminalKeyBytes(0xFF02), "");  // a lone Shift: no terminal sends it
}

}  // namespace
}  // namespace talvo
