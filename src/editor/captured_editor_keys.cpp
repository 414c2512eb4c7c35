/*
 * Both answers come from the keyboard capture_ reads, so the hint and the extra tokens always
 * agree.
 */
#include "editor/captured_editor_keys.h"

#include "editor/missing_keys.h"

namespace talvo {

std::string_view CapturedEditorKeys::modeHint() const {
    return modeSwitchHint(capture_.keyboard());
}

std::vector<std::string> CapturedEditorKeys::extraSpecialTokens() const {
    return substituteSpecialTokens(capture_.keyboard());
}

}  // namespace talvo
