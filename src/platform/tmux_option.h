// One option of the tmux server the program's pane belongs to, as `tmux show-options -sv`
// prints it. Asked only inside tmux, and only when it matters (the first copy of a key).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvo {

// The value of the server option `name`; nullopt when tmux cannot be run or gives no answer
// within `waitMs`.
std::optional<std::string> tmuxServerOption(std::string_view name, std::uint32_t waitMs = 1000);

}  // namespace talvo
