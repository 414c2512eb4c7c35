// Any bytes as a help file: reading either gives a help file or nothing, never a crash; a help
// file that reads is shown and navigated in a help viewer without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_codes.h"
#include "tui/event.h"
#include "tui/help_file.h"
#include "tui/help_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo::tui;
    using namespace talvo::key_codes;
    const auto file = HelpFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!file) return 0;
    if (file->topicCount() == 0) std::abort();
    for (std::uint16_t ctx : {std::uint16_t{0}, std::uint16_t{1000}, std::uint16_t{0xFFFF}}) {
        const HelpTopic& t = file->topic(ctx);
        for (const CrossRef& r : t.refs)
            if (r.line < 0 || r.line >= static_cast<int>(t.lines.size()) || r.column < 0 ||
                r.column + r.length >
                    static_cast<int>(t.lines[static_cast<std::size_t>(r.line)].size()))
                std::abort();
        HelpViewer v(Rect(0, 0, 48, 16), nullptr, nullptr, *file, ctx);
        for (std::uint16_t k :
             {kbTab, kbEnter, kbPgDn, kbEnd, kbRight, kbShiftTab, kbEnter, kbBack, kbHome}) {
            Event e = Event::key(k);
            v.handleEvent(e);
        }
        v.draw();
    }
    return 0;
}
