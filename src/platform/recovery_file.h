// The file that a signal ending the program writes: the work the user has not saved. The
// program prepares it while it runs (path and bytes are copied here and kept up to date), so
// that the end-signal handler of platform/process_signals.h does nothing but open, write,
// flush, rename and close: calls that are safe in a signal handler, on memory that the
// interrupted program is not in the middle of changing. Nothing is written while nothing is
// prepared.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

// From now on an ending writes `bytes` to `hostPath`, with the permissions of the file
// `permissionsOf` where that exists (else those of a new file): first to a hidden name beside
// it, flushed to the disk, then renamed over it, so that a file of that name is always whole.
// Cheap when nothing changed since the last call.
void prepareRecoveryFile(const std::string& hostPath, std::string_view bytes,
                         const std::string& permissionsOf);
// Nothing to write any more.
void dropRecoveryFile();

enum class RecoveryWrite { nothing, written, failed };
// Writes the prepared file, if any. Safe in a signal handler.
RecoveryWrite writeRecoveryFile();
// Says on standard error where the prepared file went, or that it could not be written (for
// after the terminal has been given back). Safe in a signal handler.
void tellRecoveryFile(RecoveryWrite what);

}  // namespace talvo
