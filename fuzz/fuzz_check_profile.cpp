// Any bytes as a profile for kbdtool check: reading it never crashes, and a profile it gives is
// checked against setups of every keyboard type without a crash.
#include <cstdint>
#include <string_view>

#include "check_profile.h"
#include "core/keyboard_setup.h"
#include "link/setup_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    CheckProfile profile;
    std::vector<std::string> errors;
    if (!readCheckProfile(std::string_view(reinterpret_cast<const char*>(data), size), profile,
                          errors)) {
        return 0;
    }
    for (std::uint16_t type = 0; type < 6; ++type) {
        KeyboardSetup s;
        s.newSetup();
        s.options.keyboardType = keyboardTypeOf(type);
        s.msr.tracks = 0x0F;
        s.keyAt(2, 5).lower() = keyToken("F12");
        checkSetup(s, {}, &profile);
    }
    return 0;
}
