/*
 * Composes the title with fixed field widths, so the bars keep their columns when a short file
 * name or keyboard type changes.
 */
#include "ui/status_title.h"

#include "core/keyboard_setup.h"
#include "core/strings.h"

namespace talvo {

std::string statusTitleText(std::string_view setupFileName, KeyboardType keyboardType) {
    const std::string bar = "\xB3";
    // With both names within their widths the text has 50 bytes, tildes included.
    std::string t = "TALVO V3.41 " + bar + " ~" + padRightBlank(justFileName(setupFileName), 12) +
                    "~ " + bar + " ~" + padRightBlank(keyboardTypeTraits(keyboardType).name, 15) +
                    "~ " + bar;
    if (t.size() > kMaxString) t.resize(kMaxString);
    return t;
}

}  // namespace talvo
