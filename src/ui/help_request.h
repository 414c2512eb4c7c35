// Context help: the help window on TALVH.HLP, or "Could not open help file.".
#pragma once

#include <cstdint>

#include "core/context.h"
#include "platform/tui/application.h"

namespace talvo {

// Shows the help topic of `context` modally on the application's desktop.
void showHelp(Context& ctx, tui::Application& app, std::uint16_t context);

}  // namespace talvo
