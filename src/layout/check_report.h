// The report of a keyboard check: CSV (UTF-8) with the header row,col,level,expected,typed,
// result and one line per step: the key's row, column and level (1 Lower, 2 Func1, 3 Func2;
// the card swipe has no key and the level "card"), the keys in bracket form, and pass, fail or
// missing for a step never pressed. It is written whole after every step, so that it is
// complete whenever the check ends.
#pragma once

#include <string>

#include "layout/key_check.h"

namespace talvo {

std::string checkReportCsv(const KeyCheck& check);

}  // namespace talvo
