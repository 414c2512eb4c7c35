#include "platform/windows_terminal.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/console_cell_screen.h"
#include "platform/process_signals.h"
#include "platform/recovery_file.h"

namespace talvo {
namespace {

using terminal::TerminalUse;

// The held console as the control handler reaches it: the handler runs on a thread of its
// own, so the console's modes and what is written to it change under the lock.
struct HeldConsole {
    std::timed_mutex lock;
    bool owned = false;               // a WindowsTerminal has it
    std::atomic<bool> active{false};  // in the program's modes: neither lent nor given back
    std::atomic<bool> ended{false};   // the program is ending: nothing more goes to the console
    std::atomic<bool> rawInput{false};
    TerminalUse use = TerminalUse::fullScreen;
    HANDLE in = INVALID_HANDLE_VALUE;
    HANDLE out = INVALID_HANDLE_VALUE;
    ConsoleModes saved;
    ConsoleModes program;
    UINT inputCodePage = 0;
    UINT outputCodePage = 0;
    CONSOLE_CURSOR_INFO cursor{};
    // The console shows the sequences only through its cell functions: what is written goes
    // through this screen.
    bool cells = false;
    ConsoleCellScreen screen;
    HANDLE wake = nullptr;
    std::atomic<int> ctrlC{0};  // Ctrl-C signalled in raw input, not yet read as a key
    std::atomic<bool> resized{false};
};
HeldConsole held;
std::once_flag handlerInstalled;

bool writeFile(std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(held.out, bytes.data(), chunk, &written, nullptr)) return false;
        if (written == 0) return true;
        bytes.remove_prefix(written);
    }
    return true;
}

// The cells that changed, written where the console's window is, and the cursor.
bool writeCells(std::string_view bytes) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(held.out, &info)) return false;
    const SHORT left = info.srWindow.Left, top = info.srWindow.Top;
    const int columns = info.srWindow.Right - left + 1, rows = info.srWindow.Bottom - top + 1;
    if (columns > 0 && rows > 0 && (columns != held.screen.columns() || rows != held.screen.rows()))
        held.screen.resize(columns, rows);
    held.screen.feed(bytes);
    std::vector<CHAR_INFO> row;
    for (const ConsoleRun& run : held.screen.takeChanges()) {
        row.resize(run.cells.size());
        for (std::size_t i = 0; i < run.cells.size(); ++i) {
            row[i].Char.UnicodeChar = static_cast<WCHAR>(run.cells[i].character);
            row[i].Attributes = run.cells[i].attribute;
        }
        const SHORT x = static_cast<SHORT>(left + run.x), y = static_cast<SHORT>(top + run.y);
        SMALL_RECT area{x, y, static_cast<SHORT>(x + static_cast<SHORT>(row.size()) - 1), y};
        if (!::WriteConsoleOutputW(held.out, row.data(), {static_cast<SHORT>(row.size()), 1},
                                   {0, 0}, &area))
            return false;
    }
    const COORD cursor{static_cast<SHORT>(left + held.screen.cursorX()),
                       static_cast<SHORT>(top + held.screen.cursorY())};
    ::SetConsoleCursorPosition(held.out, cursor);
    const CONSOLE_CURSOR_INFO shape{held.screen.cursorBlock() ? 100u : 25u,
                                    held.screen.cursorVisible() ? TRUE : FALSE};
    ::SetConsoleCursorInfo(held.out, &shape);
    return true;
}

// Under the lock; false when the console has gone.
bool writeRaw(std::string_view bytes) {
    return held.cells ? writeCells(bytes) : writeFile(bytes);
}

// Wine's console takes virtual-terminal processing as a mode and shows the sequences as text.
bool underWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Under the lock.
void leaveConsole() {
    (void)writeRaw(terminal::leaveModes(held.use));  // a console that has gone takes nothing
    if (held.cells) ::SetConsoleCursorInfo(held.out, &held.cursor);
    ::SetConsoleMode(held.in, held.saved.input);
    ::SetConsoleMode(held.out, held.saved.output);
    ::SetConsoleCP(held.inputCodePage);
    ::SetConsoleOutputCP(held.outputCodePage);
}

bool setProgramModes() {
    if (held.cells) {
        if (!::SetConsoleMode(held.in, held.program.input)) return false;
        return true;
    }
    if (!::SetConsoleMode(held.out, held.program.output)) {
        // A console that does not keep line feeds apart from returns (before Windows 10 1809)
        // still takes the sequences; the screen never ends a line with a line feed.
        held.program.output &= ~console_mode::kDisableNewlineAutoReturn;
        if (!::SetConsoleMode(held.out, held.program.output)) return false;
    }
    if (!::SetConsoleMode(held.in, held.program.input)) {
        ::SetConsoleMode(held.out, held.saved.output);
        return false;
    }
    ::SetConsoleOutputCP(CP_UTF8);
    return true;
}

// Under the lock.
void enterConsole() {
    if (!setProgramModes()) return;
    // The shell has written over the cells meanwhile.
    if (held.cells) held.screen.invalidate();
    (void)writeRaw(terminal::enterModes(held.use));  // a console that has gone takes nothing
}

// Gives the console back for good, as the program ends: whatever the program's own thread
// does next goes nowhere. A handler that finds the lock held too long (a write that hangs)
// gives it back all the same.
void giveBackForEnd() {
    const bool locked = held.lock.try_lock_for(std::chrono::seconds(1));
    if (held.owned && held.active) leaveConsole();
    held.active = false;
    held.ended = true;
    if (locked) held.lock.unlock();
}

// The one control handler of the console. Ctrl-C in raw input is a key (where the console
// signals it all the same); every other event ends the program, which here writes the
// recovery file and gives the console back first, then lets Windows end the program as it
// would have (after the other handlers, such as the serial lines' restore).
BOOL WINAPI onConsoleControl(DWORD event) {
    if (event == CTRL_C_EVENT && held.rawInput && held.active && !held.ended) {
        ++held.ctrlC;
        if (held.wake) ::SetEvent(held.wake);
        return TRUE;
    }
    const RecoveryWrite recovery = writeRecoveryFile();
    giveBackForEnd();
    tellRecoveryFile(recovery);
    return FALSE;
}

// The key events of a Ctrl-C read as a key: Ctrl down, C down and up, Ctrl up.
void ctrlCKey(ConsoleInputDecoder& decoder, std::vector<InputEvent>& out) {
    constexpr std::uint16_t kKeyC = 0x43, kScanC = 0x2E, kScanCtrl = 0x1D;
    decoder.key({true, 1, vk::kControl, kScanCtrl, 0, kConsoleLeftCtrl}, out);
    decoder.key({true, 1, kKeyC, kScanC, 3, kConsoleLeftCtrl}, out);
    decoder.key({false, 1, kKeyC, kScanC, 3, kConsoleLeftCtrl}, out);
    decoder.key({false, 1, vk::kControl, kScanCtrl, 0, 0}, out);
}

ConsoleKeyEvent keyEvent(const KEY_EVENT_RECORD& r) {
    ConsoleKeyEvent e;
    e.keyDown = r.bKeyDown != FALSE;
    e.repeatCount = r.wRepeatCount;
    e.virtualKey = r.wVirtualKeyCode;
    e.scanCode = r.wVirtualScanCode;
    e.character = static_cast<char16_t>(r.uChar.UnicodeChar);
    e.controlKeyState = r.dwControlKeyState;
    return e;
}

ConsoleMouseEvent mouseEvent(const MOUSE_EVENT_RECORD& r) {
    return {r.dwMousePosition.X, r.dwMousePosition.Y, r.dwButtonState, r.dwControlKeyState,
            r.dwEventFlags};
}

}  // namespace

bool WindowsTerminal::take(TerminalUse use, TerminalInput input) {
    if (holds_) return false;
    const std::lock_guard guard(held.lock);
    if (held.owned || held.ended) return false;
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD inMode = 0, outMode = 0;
    if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE || !in || !out ||
        !::GetConsoleMode(in, &inMode) || !::GetConsoleMode(out, &outMode))
        return false;
    held.in = in;
    held.out = out;
    held.use = use;
    held.rawInput = input == TerminalInput::raw;
    held.saved = {inMode, outMode};
    held.program = programConsoleModes(held.saved, use, input);
    held.inputCodePage = ::GetConsoleCP();
    held.outputCodePage = ::GetConsoleOutputCP();
    ::GetConsoleCursorInfo(out, &held.cursor);
    held.wake = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!held.wake) return false;
    // Without virtual-terminal processing (Windows before 10, and Wine) the screen goes through
    // the console's cells.
    held.cells = underWine();
    bool set = setProgramModes();
    if (!set && !held.cells) {
        held.cells = true;
        set = setProgramModes();
    }
    if (!set) {
        ::CloseHandle(held.wake);
        held.wake = nullptr;
        return false;
    }
    held.screen = ConsoleCellScreen();
    if (held.rawInput) ::FlushConsoleInputBuffer(in);
    std::call_once(handlerInstalled, [] { ::SetConsoleCtrlHandler(onConsoleControl, TRUE); });
    held.ctrlC = 0;
    held.resized = false;
    held.owned = held.active = true;
    (void)writeRaw(terminal::enterModes(use));  // a console that has gone shows at the first frame
    holds_ = true;
    lent_ = false;
    decoder_ = ConsoleInputDecoder();
    events_.clear();
    return true;
}

void WindowsTerminal::giveBack() {
    if (!holds_) return;
    const std::lock_guard guard(held.lock);
    if (held.active && !held.ended) leaveConsole();
    held.active = held.owned = false;
    ::CloseHandle(held.wake);
    held.wake = nullptr;
    holds_ = false;
}

void WindowsTerminal::lend() {
    if (!holds_ || lent_) return;
    const std::lock_guard guard(held.lock);
    lent_ = true;
    if (held.active && !held.ended) leaveConsole();
    held.active = false;
}

void WindowsTerminal::takeBack() {
    if (!holds_ || !lent_) return;
    const std::lock_guard guard(held.lock);
    lent_ = false;
    if (held.ended) return;
    // The shell may have left the console in modes and code pages of its own.
    enterConsole();
    if (held.rawInput) ::FlushConsoleInputBuffer(held.in);
    held.active = true;
}

bool WindowsTerminal::write(std::string_view bytes) {
    if (!holds_) return true;
    const std::lock_guard guard(held.lock);
    if (held.ended) return true;
    if (writeRaw(bytes)) return true;
    const DWORD error = ::GetLastError();
    return error != ERROR_BROKEN_PIPE && error != ERROR_NO_DATA && error != ERROR_INVALID_HANDLE;
}

TerminalWait WindowsTerminal::wait(std::uint32_t timeoutMs) {
    if (!holds_) {
        ::Sleep(timeoutMs == kWaitForever ? INFINITE : timeoutMs);
        return TerminalWait::timeout;
    }
    if (!events_.empty() || held.ctrlC.load() > 0) return TerminalWait::input;
    const HANDLE handles[2] = {held.in, held.wake};
    const DWORD r = ::WaitForMultipleObjects(2, handles, FALSE,
                                             timeoutMs == kWaitForever ? INFINITE : timeoutMs);
    if (r == WAIT_OBJECT_0) return TerminalWait::input;
    if (r == WAIT_OBJECT_0 + 1)
        return held.ctrlC.load() > 0 ? TerminalWait::input : TerminalWait::woken;
    if (r == WAIT_TIMEOUT) return TerminalWait::timeout;
    return TerminalWait::hungUp;
}

std::optional<std::string> WindowsTerminal::read() {
    if (!holds_) return std::string();
    for (int n = held.ctrlC.exchange(0); n > 0; --n)
        ctrlCKey(decoder_, events_);
    INPUT_RECORD records[64];
    for (;;) {
        DWORD count = 0;
        if (!::GetNumberOfConsoleInputEvents(held.in, &count)) return std::nullopt;
        if (count == 0) break;
        DWORD got = 0;
        if (!::ReadConsoleInputW(held.in, records, std::min<DWORD>(count, 64), &got))
            return std::nullopt;
        if (got == 0) break;
        std::optional<SMALL_RECT> window;
        for (DWORD i = 0; i < got; ++i) {
            const INPUT_RECORD& r = records[i];
            switch (r.EventType) {
                case KEY_EVENT:
                    decoder_.key(keyEvent(r.Event.KeyEvent), events_);
                    break;
                case MOUSE_EVENT:
                    if (!window) {
                        CONSOLE_SCREEN_BUFFER_INFO info{};
                        window = ::GetConsoleScreenBufferInfo(held.out, &info)
                                     ? info.srWindow
                                     : SMALL_RECT{0, 0, 0, 0};
                    }
                    decoder_.mouse(mouseEvent(r.Event.MouseEvent), window->Left, window->Top,
                                   events_);
                    break;
                case WINDOW_BUFFER_SIZE_EVENT:
                    held.resized = true;
                    break;
                default:
                    break;  // focus and menu events: nothing
            }
        }
    }
    return std::string();
}

void WindowsTerminal::takeEvents(std::vector<InputEvent>& out) {
    out.insert(out.end(), events_.begin(), events_.end());
    events_.clear();
}

TerminalNews WindowsTerminal::news() {
    if (!holds_) return {};
    return {held.resized.exchange(false), false};
}

std::optional<TerminalSize> WindowsTerminal::size() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const HANDLE out = holds_ ? held.out : ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!::GetConsoleScreenBufferInfo(out, &info)) return std::nullopt;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (columns <= 0 || rows <= 0) return std::nullopt;
    return TerminalSize{columns, rows};
}

void WindowsTerminal::interrupt() {
    endConsoleProgram();
}

void endConsoleProgram() {
    const RecoveryWrite recovery = writeRecoveryFile();
    giveBackForEnd();
    tellRecoveryFile(recovery);
    ::ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

std::unique_ptr<TerminalDevice> openProcessTerminal() {
    return std::make_unique<WindowsTerminal>();
}

}  // namespace talvo
