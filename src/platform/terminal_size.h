// Whether a descriptor writes to a terminal, and how wide it is.
#pragma once

namespace talvo {

bool isTerminal(int fd);
// Its columns; `fallback` when the descriptor is no terminal or does not tell.
int terminalColumns(int fd, int fallback = 80);

}  // namespace talvo
