/*
 * Adapts the key capture to the reader interface, choosing hints and tokens by keyboard.
 */
#include "editor/pc_key_reader.h"

#include "editor/missing_keys.h"

namespace talvo {

std::string_view PcKeyReader::modeHint() const {
    return modeSwitchHint(capture_.keyboard());
}

std::vector<std::string> PcKeyReader::extraSpecialTokens() const {
    return substituteSpecialTokens(capture_.keyboard());
}

bool PcKeyReader::captureKeyEvent(tui::Event& event) {
    const std::optional<std::uint16_t> code = capture_.captureModifierKey();
    if (!code) return false;
    // The shift flags are those at fetch time, read after the capture has returned.
    event = tui::Event::key(*code, capture_.keyboard().shiftFlags());
    return true;
}

}  // namespace talvo
