// Finding a key name in the key-name tables through an index built once: a binary search on
// the lowered names instead of a walk through up to 141 entries, for every token of every
// programming run.
#pragma once

#include <cstdint>
#include <string_view>

#include "keys/key_name_table.h"

namespace talvo {

// The first entry of a table (0: the main table; 1 to 8: that language's national table, any
// other value none) whose name equals `name` without regard to case, as a walk from the start
// up to the end entry or the 141st entry finds it; nullptr when there is none.
const KeyNameEntry* findKeyName(std::uint16_t table, std::string_view name);

}  // namespace talvo
