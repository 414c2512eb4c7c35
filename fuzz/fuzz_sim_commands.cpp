// Any bytes as the simulated keyboard's memory and its user's commands: what a key types, read
// from a damaged or half-written memory of any model, and any command line, must give one
// answer line and a bounded list of keystrokes, never a crash. The first byte chooses the
// model, the next 2048 + 512 bytes (as far as they go) fill the memory and the key slots, the
// rest are command lines.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "device/keyboard_firmware.h"
#include "device/sim_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    if (size == 0) return 0;
    KeyboardMemory memory;
    memory.model = static_cast<FirmwareModel>(data[0] % 4);
    std::size_t at = 1;
    for (std::size_t i = 0; i < memory.bytes.size() && at < size; ++i)
        memory.bytes[i] = data[at++];
    for (std::size_t i = 0; i < memory.slots.size() && at + 1 < size; ++i) {
        memory.slots[i] = {data[at], data[at + 1]};
        at += 2;
    }
    std::string_view rest(reinterpret_cast<const char*>(data + at), size - at);
    if (rest.empty()) rest = "press 1 1\npress 2 5 func1\npress 3 3 func2\nswipe\npad\n";
    const KeyboardLanguage layout = languageOfNumber(static_cast<std::uint16_t>(data[0] % 9));
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        const SimCommandResult r = runSimCommand(line, memory, layout);
        if (r.answer.find('\n') != std::string::npos || r.typed.size() > 4096) std::abort();
    }
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            for (KeyLevel level : kKeyLevels) {
                if (keystrokesOf(memory, row, column, level).size() > 64) std::abort();
            }
        }
    }
    return 0;
}
