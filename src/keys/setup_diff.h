// What differs between two setups, for people and for version control: option and
// stripe-reader lines, and every key level that differs as keys-file lines.
#pragma once

#include <string>
#include <vector>

#include "core/keyboard_setup.h"

namespace talvo {

// Lines of "- " (only in `before`) and "+ " (only in `after`), CP437, in this order: the
// keyboard options and the stripe reader's settings, then key by key in key-number order the
// definitions level by level in keys-file form ("- 2,5,1,[F1]", "+ 2,5,1,[F2]") and the key's
// code, repeat flags, shape and position code. Empty when the setups hold the same content,
// whatever file generation each came from. Working values (file name, format) are not compared.
std::vector<std::string> diffSetups(const KeyboardSetup& before, const KeyboardSetup& after);

}  // namespace talvo
