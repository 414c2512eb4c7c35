// Any bytes as terminal input, in pieces at any times, in every mode of the decoder: it must
// never crash, every event it gives must be well formed, and nothing stays kept back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/input_decoder.h"
#include "tui/screen_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    using namespace talvo::tui;
    if (size == 0) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    // A single-byte code set (Latin-1) for the modes outside UTF-8.
    InputCodeSet latin1;
    latin1.utf8 = false;
    for (std::size_t b = 0; b < latin1.highBytes.size(); ++b)
        latin1.highBytes[b] = static_cast<char32_t>(0x80 + b);
    // Plain, kitty protocol, Linux console, both; each in UTF-8 and in Latin-1.
    for (int mode = 0; mode < 8; ++mode) {
        InputDecoder d(50);
        d.setKittyMode((mode & 1) != 0);
        d.setLinuxConsole((mode & 2) != 0);
        if (mode & 4) d.setCodeSet(latin1);
        std::uint64_t now = 0;
        std::size_t pos = 0;
        // The first byte chooses the piece sizes, so that sequences split anywhere.
        const std::size_t step = 1 + data[0] % 7;
        while (pos < size) {
            const std::size_t n = std::min(step, size - pos);
            d.feed(all.substr(pos, n), now);
            pos += n;
            now += (data[pos - 1] & 1) ? 60 : 1;
            d.expire(now);
        }
        // Past the longest time-out: that of a paste whose end mark never came.
        d.expire(now + InputDecoder::kPastePauseMs + 1000);
        InputEvent e;
        while (d.next(e)) {
            if (e.kind == InputKind::mouse && (e.mouse.x < 0 || e.mouse.y < 0)) std::abort();
            if (e.kind == InputKind::paste &&
                (e.text.size() > InputDecoder::kMaxPaste || (e.pasteTooLong && !e.text.empty())))
                std::abort();
        }
        if (d.deadline()) std::abort();  // nothing may be kept back after the time-out
    }
    // The same bytes as screen cells must encode without trouble.
    CellBuffer cells(16, 4);
    for (std::size_t i = 0; i + 1 < size && i / 2 < 64; i += 2)
        cells.at(static_cast<int>((i / 2) % 16), static_cast<int>((i / 2) / 16)) =
            Cell{data[i], data[i + 1]};
    ScreenEncoder enc;
    enc.encode(cells, CursorState{data[0] % 16, data[size - 1] % 4, (data[0] & 1) != 0, false});
    return 0;
}
