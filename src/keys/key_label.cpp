/*
 * Builds the display texts of a key: a label chosen from its three definitions, that label fitted
 * to a cell, and a readable form of its code bytes.
 */
#include "keys/key_label.h"

#include "core/strings.h"

namespace talvo {
namespace {

const CharSet kDelimiters{static_cast<unsigned char>(kTokenDelimiter)};
constexpr std::size_t kCodeTextWidth = 24;

}  // namespace

std::string keyLabel(const KeyEntry& key) {
    const auto& lower = key.definition[0];
    const bool upper = !key.definition[1].empty() || !key.definition[2].empty();
    if (trimBlanks(lower).empty() && trimBlanks(key.definition[1]).empty() &&
        trimBlanks(key.definition[2]).empty())
        return {};
    if (wordN(2, lower, kDelimiters).empty()) {
        std::string label = wordN(1, lower, kDelimiters);
        if (label.empty() && upper) return "<#>";
        return label;
    }
    if (upper) return "<#>";
    return trimBlanks(lower);
}

std::string keyCellText(const KeyEntry& key, std::size_t width) {
    const std::string label = keyLabel(key);
    std::string text = label.size() > width ? centerBlank("<#>", width) : centerBlank(label, width);
    // The dot needs a blank at the end, so a label that fills the cell shows none.
    if ((key.repeatLevels & 0x01) && !text.empty() && text.back() == ' ') text.back() = '.';
    return text;
}

std::string keyCodeText(const KeyCodeText& code) {
    const std::uint8_t keyByte = code.size() > 0 ? code.at(0) : 0;
    const std::uint8_t flags = code.size() > 1 ? code.at(1) : 0;
    std::string text = "$" + hexByte(keyByte);
    // Each prefix goes in front of the text so far, so later tests end up further left: key 1Ch
    // with flags 18h gives Alt + Shift + $1C.
    if (flags & 0x10) text = "Shift + " + text;
    if (flags & 0x08) text = "Alt + " + text;
    if (flags & 0x04) text = "Ctrl + " + text;
    if (flags & 0x20) text = "CurPad + " + text;
    // The repeat bit is tested twice, which puts Special between its two marks: $5A + Rpt +
    // Special (R).
    if (flags & 0x01) text += " + Rpt";
    if (flags & 0x80) text += " + Special";
    if (flags & 0x01) text += " (R)";
    return padRightBlank(text.substr(0, kCodeTextWidth), kCodeTextWidth);
}

}  // namespace talvo
