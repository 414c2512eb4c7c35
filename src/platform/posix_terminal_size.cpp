/*
 * Answers, from standard output alone, whether it is a terminal and how many columns it has, with
 * the caller's fallback when no width is known.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/terminal_size.h"

namespace talvo {

bool standardOutputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

int standardOutputColumns(int fallback) {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return fallback;
    return ws.ws_col;
}

}  // namespace talvo
