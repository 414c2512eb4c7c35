// The keypad question: is a numeric-keypad key recorded as its fixed function (Home, End ...)
// or as the key that follows Num Lock (Pad 7 ...)?
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace talvo {

// Answers the keypad question with one of the two names, or empty when it is left unanswered.
using KeypadQuestion =
    std::function<std::string(std::string_view numLockName, std::string_view functionName)>;

// The question as a pop-up menu of the running application, laid out within (28, 6)-(55, 14)
// of the screen and run modally: "1" gives the function name, "2" the Num Lock name, Esc (or
// no running application) nothing.
std::string askKeypadBehaviour(std::string_view numLockName, std::string_view functionName);

}  // namespace talvo
