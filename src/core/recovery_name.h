// The recovery file of a setup: where the setup, with the changes not saved, goes when a signal
// or a hang-up ends the interactive program. It lies beside the setup's file under the setup's
// name with ".recovered" added, which is never a setup file's own name and which the "*.KBD"
// list of the file dialogs does not show; and the notice the next start of that setup gives.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

inline constexpr std::string_view kRecoverySuffix = ".recovered";

// "SHOP.KBD" -> "SHOP.KBD.recovered"; a setup without a name is NONAME.KBD's.
std::string recoveryFileName(std::string_view setupFileName);

// What the start of a setup that has a recovery file says: that the file exists, how to compare
// it with the setup (kbdtool diff, the names as reached from `currentDirectory`) and how to take
// its changes. Lines end in byte 13.
std::string recoveryNotice(std::string_view setupFileName, std::string_view currentDirectory);

}  // namespace talvo
