#include "core/last_file.h"

#include "core/strings.h"
#include "core/text_file.h"
#include "platform/cp437.h"
#include "platform/file_system.h"

namespace talvo {

void resolveSetupFileName(Context& ctx, bool remember) {
    KeyboardSetup& s = ctx.setup;
    if (s.setupFileName.empty()) {
        const auto line = readFirstLine(ctx.files(), kLastFileName);
        if (!line || trimBlanks(*line).empty()) {
            s.setupFileName = kDefaultSetupName;
        } else {
            s.setupFileName = *line;
        }
    }
    if (remember) rememberSetupFileName(ctx);
}

void rememberSetupFileName(Context& ctx) {
    // A write that fails goes unnoticed: the file only spares the user typing the name.
    (void)ctx.files().writeFile(kLastFileName,
                                cp437::toUtf8(ctx.setup.setupFileName.str()) + "\r\n");
}

}  // namespace talvo
