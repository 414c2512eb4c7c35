// Context help: the help window on TALVH.HLP, or "Could not open help file.".
#pragma once

#include <cstdint>

#include "core/context.h"

namespace talvo {

// Shows the help topic of `context` modally on the running application's desktop.
void showHelp(Context& ctx, std::uint16_t context);

}  // namespace talvo
