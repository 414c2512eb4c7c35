// The About box: the program's name and its makers, with an OK button.
#pragma once

#include <memory>

#include "tui/dialog.h"

namespace talvo {

inline constexpr const char* kAboutOwnerLine1 = "(C) 1985-1996 The TALVO makers.";
inline constexpr const char* kAboutOwnerLine2 = "All rights reserved.";

// The dialog, unexecuted: 40 x 11, centred, help context 1000.
std::unique_ptr<tui::Dialog> makeAboutBox();

}  // namespace talvo
