// No tmux server runs the program's console on Windows.
#include "platform/tmux_option.h"

namespace talvo {

std::optional<std::string> tmuxServerOption(std::string_view, std::uint32_t) {
    return std::nullopt;
}

}  // namespace talvo
