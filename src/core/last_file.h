// LASTFILE.DAT: the setup file used last, one line in the current directory.
#pragma once

#include "core/context.h"

namespace talvo {

inline constexpr const char* kLastFileName = "LASTFILE.DAT";
inline constexpr const char* kDefaultSetupName = "ORVEK.KBD";
inline constexpr const char* kNewSetupName = "NONAME.KBD";
inline constexpr const char* kSetupMask = "*.KBD";
inline constexpr const char* kSetupExtension = "KBD";

// When no setup file was named, takes it from LASTFILE.DAT (or the default name); then, with
// `remember`, records it there.
void resolveSetupFileName(Context& ctx, bool remember = true);
// (Re)creates LASTFILE.DAT holding the setup file name. Errors are ignored.
void rememberSetupFileName(Context& ctx);

}  // namespace talvo
