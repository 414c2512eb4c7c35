// What a key shows on the on-screen keyboard and in its information panel: the label, the
// label as it fills a cell (centred, with the repeat dot), and the text of its key code.
#pragma once

#include <string>

#include "core/keyboard_setup.h"

namespace talvo {

// The label: empty for a key without definitions; the Lower definition's only token; "<#>"
// when the key has upper-level definitions and a Lower of no token or of several; otherwise the
// whole trimmed Lower definition, delimiters included.
std::string keyLabel(const KeyEntry& key);

// The label centred in a cell of `width` (5, or 11 for the origin of a wide or big cap); a
// label that does not fit becomes "<#>". A repeating Lower puts '.' in a trailing blank.
std::string keyCellText(const KeyEntry& key, std::size_t width);

// "$" and the key byte in hexadecimal, with the flag byte's prefixes and suffixes ("Alt + Shift
// + $1C", "$5A + Rpt (R)"), cut and padded to 24 characters.
std::string keyCodeText(const KeyCodeText& code);

}  // namespace talvo
