// The status line's title: program name, setup file and keyboard type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/keyboard_type.h"

namespace talvo {

// "TALVO V3.41 │ ~NAME.KBD    ~ │ ~ORVEK-E/Preh   ~ │" (the tildes mark the highlighted parts).
std::string statusTitleText(std::string_view setupFileName, KeyboardType keyboardType);

}  // namespace talvo
