/*
 * Lists the extra Special menu tokens for a keyboard that needs substitutes.
 */
#include "editor/missing_keys.h"

namespace talvo {

std::vector<std::string> substituteSpecialTokens(PcKeyboard& keyboard) {
    if (!needsSubstitutes(keyboard)) return {};
    return {"LShft", "RShft", "LCtrl", "RCtrl", "LAlt", "RAlt", "Num", "F12"};
}

}  // namespace talvo
