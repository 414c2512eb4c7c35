// Standard output on Windows is a terminal when it is a console that takes virtual-terminal
// sequences, which the progress lines' in-place rewrites need: they are turned on at the first
// look, and the console's mode given back when the program ends.
#include <windows.h>

#include <cstdlib>
#include <mutex>

#include "platform/terminal_size.h"

namespace talvo {
namespace {

HANDLE output() {
    return ::GetStdHandle(STD_OUTPUT_HANDLE);
}

DWORD modeBefore = 0;

void giveModeBack() {
    ::SetConsoleMode(output(), modeBefore);
}

bool takeConsole() {
    const HANDLE out = output();
    DWORD mode = 0;
    if (out == INVALID_HANDLE_VALUE || out == nullptr || !::GetConsoleMode(out, &mode))
        return false;
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    if (!::SetConsoleMode(out, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return false;  // a console before Windows 10: the lines are written one per unit
    modeBefore = mode;
    std::atexit(giveModeBack);
    return true;
}

}  // namespace

bool standardOutputIsTerminal() {
    static std::once_flag once;
    static bool terminal = false;
    std::call_once(once, [] { terminal = takeConsole(); });
    return terminal;
}

int standardOutputColumns(int fallback) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output(), &info)) return fallback;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    return columns > 0 ? columns : fallback;
}

}  // namespace talvo
