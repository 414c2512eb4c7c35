// The recovery file on Windows: no handler of the program's own ends it there yet (the
// console's control handler puts back the serial lines only), so nothing is kept for one to
// write.
#include "platform/recovery_file.h"

namespace talvo {

void prepareRecoveryFile(const std::string&, std::string_view, const std::string&) {}

void dropRecoveryFile() {}

RecoveryWrite writeRecoveryFile() {
    return RecoveryWrite::nothing;
}

void tellRecoveryFile(RecoveryWrite) {}

}  // namespace talvo
