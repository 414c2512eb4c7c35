/*
 * Asks the system whether a descriptor is a terminal and how wide, a zero width counting as
 * unknown.
 */
#include "platform/terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace talvo {

bool isTerminal(int fd) {
    return ::isatty(fd) == 1;
}

int terminalColumns(int fd, int fallback) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return fallback;
    return ws.ws_col;
}

}  // namespace talvo
