// The framework names key words with the program's one set of names.
#pragma once

#include "platform/key_codes.h"

namespace talvo::tui {
using namespace talvo::key_codes;
}  // namespace talvo::tui
