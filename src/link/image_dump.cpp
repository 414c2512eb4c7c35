/*
 * Renders as text what programming a setup would send, without touching a device. dumpMemoryImage
 * settles the keyboard type on its own copy of the setup, then hands that copy to one renderer per
 * way of programming. The image renderers let a builder do the encoding and only print its result,
 * with the builder's next free place as P.
 */
#include "link/image_dump.h"

#include <cstdio>

#include "link/full_image.h"
#include "link/key_matrix.h"
#include "link/no_macro_frames.h"
#include "link/reduced_image.h"

namespace talvo {
namespace {

// The width is a minimum, filled with zeros: 26 with 3 digits gives 01A, while a value that needs
// more digits is printed in full.
std::string hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

std::string header(KeyboardType type, const std::string& what) {
    return "Keyboard type " + std::to_string(typeNumber(type)) + " (" +
           std::string(keyboardTypeTraits(type).name) + "): " + what + "\n";
}

std::string sizeLine(KeyboardType type, const char* image, int p) {
    return header(type, std::string(image) + ", P = " + std::to_string(p) + " (" +
                            hex(static_cast<unsigned>(p), 3) + "h)");
}

std::string frameLine(const KeyFrame& f) {
    return "KEY " + hex(f.a, 2) + " " + hex(f.b, 2) + " " + hex(f.c, 2) + "\n";
}

ImageDump noMacroDump(const KeyboardSetup& s) {
    ImageDump d;
    d.text = header(KeyboardType::noMacros, "89 key frames");
    if (firstMacroKey(s) != 0) {
        d.text += " Layout contains MACROS !!\n";
        d.refused = true;
        return d;
    }
    for (int n = 1; n <= kKeyCount; ++n) {
        // Slot and code come from the same helpers programNoMacroKeyboard uses, so the dump and
        // the run agree on every key frame.
        const KeyCode c = noMacroKeyCode(s.key(n), s.options.language);
        d.text += frameLine({keySlot(n), c.key, c.flags});
    }
    for (const KeyFrame& f : noMacroOptionFrames(s))
        d.text += frameLine(f);
    return d;
}

ImageDump reducedDump(const KeyboardSetup& s) {
    const ReducedImage im = buildReducedImage(s);
    ImageDump d;
    d.text = sizeLine(KeyboardType::reducedMacros, "256-word image", im.next);
    // The builder stops at the key that overflows, so the P in the header can be smaller than the
    // whole layout would need.
    if (im.overflow) {
        d.overflow = true;
        d.text += "Macros exceeded available space.\n";
        return d;
    }
    // Indexes start at 1 and P itself is printed too: with P = 10 the lines start at 001 and 009,
    // the second holding two words.
    for (int i = 1; i <= im.next; i += 8) {
        d.text += hex(static_cast<unsigned>(i), 3) + ":";
        for (int j = i; j < i + 8 && j <= im.next; ++j)
            d.text += " " + hex(im.at(j), 4);
        d.text += "\n";
    }
    d.text += "end: FF FF FF\n";
    return d;
}

ImageDump fullDump(KeyboardSetup& s, KeyboardType type) {
    const FullImage im = buildFullImage(s);
    ImageDump d;
    d.text = sizeLine(type, "2048-byte image", im.next);
    if (im.overflow) {
        d.overflow = true;
        d.text += "Macros exceeded available space.\n";
        return d;
    }
    for (int a = 1; a <= im.next; a += 16) {
        d.text += hex(static_cast<unsigned>(a), 3) + ":";
        for (int j = a; j < a + 16 && j <= im.next; ++j)
            d.text += " " + hex(im.at(j), 2);
        d.text += "\n";
    }
    d.text += "end: 7FF FF\n";
    return d;
}

}  // namespace

ImageDump dumpMemoryImage(const KeyboardSetup& setup, std::optional<KeyboardType> keyboardType) {
    KeyboardSetup s = setup;
    const KeyboardType type = knownKeyboardType(keyboardType.value_or(s.options.keyboardType));
    // Must come before applyKeypadRule, which takes no argument and so can learn of a requested
    // type only from the setup.
    s.options.keyboardType = type;
    s.applyKeypadRule();
    switch (keyboardTypeTraits(type).programming) {
        case Programming::keyFrames:
            return noMacroDump(s);
        case Programming::reducedImage:
            return reducedDump(s);
        case Programming::none:
            return {header(type, "nothing is programmed"), false, false};
        case Programming::fullImage:
            break;
    }
    return fullDump(s, type);
}

}  // namespace talvo
