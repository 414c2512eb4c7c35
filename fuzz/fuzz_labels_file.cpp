// Any bytes as a labels file, for a keyboard with caps of every shape or for the keypad: reading
// never crashes, every legend is UTF-8 and belongs to a key with a cap of its own, and a file
// read without errors, written again line by line, reads back to the same legends.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/keyboard_setup.h"
#include "legends/legend_labels.h"
#include "legends/sheet_geometry.h"
#include "platform/cp437.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talvo;
    if (size < 1) return 0;
    KeyboardSetup setup;
    setup.newSetup();
    setup.keypadMode = data[0] % 2 == 1;
    setup.options.keyboardType = setup.keypadMode ? KeyboardType::slatePad : KeyboardType::cherry;
    setup.keyAt(2, 3).shape = 0x0C, setup.keyAt(2, 4).shape = 0x14;  // a big cap
    setup.keyAt(3, 3).shape = 0x28, setup.keyAt(3, 4).shape = 0x30;
    setup.keyAt(6, 1).shape = 0x04, setup.keyAt(7, 1).shape = 0x20;  // a tall one
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const LabelsFile labels = readLabels(bytes, setup);

    const auto caps = legendCaps(setup);
    std::string again;
    for (const auto& [number, legend] : labels.legends) {
        const KeyPosition at = keyPosition(number);
        bool origin = false;
        for (const LegendCap& cap : caps)
            origin = origin || (cap.row == at.row && cap.column == at.column);
        if (!origin) std::abort();
        for (const std::string* s : {&legend.lower, &legend.func1, &legend.func2}) {
            if (!cp437::isValidUtf8(*s)) std::abort();
        }
        again += labelsLine(at.row, at.column, legend) + "\n";
    }
    if (labels.errors.empty()) {
        const LabelsFile back = readLabels(again, setup);
        if (!back.errors.empty() || back.legends != labels.legends) std::abort();
    }
    return 0;
}
