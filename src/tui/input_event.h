// The framework reads the terminal's input as the platform's input decoder reports it, under
// its own names too.
#pragma once

#include "platform/input_event.h"

namespace talvo::tui {
using talvo::InputEvent;
using talvo::InputKind;
using talvo::KeyAction;
using talvo::KeyInput;
using talvo::kModAlt;
using talvo::kModCtrl;
using talvo::kModShift;
using talvo::kMouseLeft;
using talvo::kMouseMiddle;
using talvo::kMouseRight;
using talvo::MouseAction;
using talvo::MouseInput;
}  // namespace talvo::tui
