/*
 * Runs a program in a pseudo-terminal and passes its output to libvterm, whose screen the tests
 * then read cell by cell. Output is taken in only while a call such as pump or settle reads the
 * master, so cell, line and text show the state as of the last read. start opens the terminal and
 * must come before anything is sent. A master of -1 means there is no terminal, and an exit code
 * of 0 or more means the program has been reaped.
 */
#include "support/pty_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include <vterm.h>

#include "platform/cp437.h"
#include "support/run_program.h"

namespace talvo::test {
namespace {

// libvterm calls this with its replies to the program's queries, which go back as if the terminal
// had sent them. `user` points at the master descriptor itself, so the one opened later by start
// is used, and replies after a hang-up are dropped.
void answerTerminal(const char* bytes, std::size_t len, void* user) {
    const int fd = *static_cast<int*>(user);
    if (fd >= 0) [[maybe_unused]]
        auto n = ::write(fd, bytes, len);
}

// The xterm-256 colours nearest to the VGA ones, in the ANSI order.
constexpr int kVga256[16] = {16,  124, 34, 130, 19, 127, 37, 248,
                             240, 203, 83, 227, 63, 207, 87, 231};

// Three spellings lead to one index: palette index 9, xterm index 203 and RGB 0xFF5555 all give 9.
// The default colours are sorted out first so that they are not taken for a palette entry.
int colourIndex(const VTermColor& c, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    for (int i = 0; i < 16; ++i) {
        if (VTERM_COLOR_IS_INDEXED(&c) && (c.indexed.idx == i || c.indexed.idx == kVga256[i]))
            return i;
        const std::uint32_t rgb = PtyScreen::kVgaPalette[static_cast<std::size_t>(i)];
        if (VTERM_COLOR_IS_RGB(&c) && c.rgb.red == (rgb >> 16) &&
            c.rgb.green == ((rgb >> 8) & 0xFF) && c.rgb.blue == (rgb & 0xFF))
            return i;
    }
    return -2;
}

// The colour is taken by value because libvterm converts it in place.
std::uint32_t shown(const VTermScreen* screen, VTermColor c) {
    vterm_screen_convert_color_to_rgb(screen, &c);
    return static_cast<std::uint32_t>(c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);
}

}  // namespace

const std::array<std::uint32_t, 16> PtyScreen::kVgaPalette = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
const std::array<std::uint32_t, 16> PtyScreen::kXtermPalette = {
    0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
    0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
const std::array<std::uint32_t, 16> PtyScreen::kKittyPalette = {
    0x000000, 0xCC0403, 0x19CB00, 0xCECB00, 0x0D73CC, 0xCB1ED1, 0x0DCDCD, 0xDDDDDD,
    0x767676, 0xF2201F, 0x23FD00, 0xFFFD00, 0x1A8FFF, 0xFD28FF, 0x14FFFF, 0xFFFFFF};

PtyScreen::PtyScreen(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    // The address is handed over, not the value, which is still -1 here.
    vterm_output_set_callback(vt_, answerTerminal, &master_);
}

PtyScreen::~PtyScreen() {
    if (pid_ > 0 && running()) {
        ::kill(pid_, SIGKILL);
        // Collects the killed child so that it does not stay behind as a zombie.
        waitExit(2000);
    }
    if (master_ >= 0) ::close(master_);
    vterm_free(vt_);
}

void PtyScreen::start(const std::string& executable, const std::vector<std::string>& args,
                      const std::string& workingDirectory,
                      const std::map<std::string, std::string>& environment) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(cols_);
    // The size is given at creation, so the program finds it right from its first query.
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        // An xterm, whatever terminal the tests run in.
        ::setenv("TERM", "xterm-256color", 1);
        // Changed in the child only; the test process keeps its own environment.
        for (const char* name : {"COLORTERM", "TALVO_COLORS", "TMUX", "STY"})
            ::unsetenv(name);
        execInChild(executable, args, workingDirectory, environment);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

void PtyScreen::feed(const char* bytes, std::size_t n) {
    raw_.append(bytes, n);
    // libvterm takes no character split between two writes: the start of one that the read
    // cut off waits for the rest.
    std::string data = std::move(unfinished_);
    data.append(bytes, n);
    // A moved-from string has no specified content, so it is emptied before it is used again.
    unfinished_.clear();
    // Looks back for the last lead byte; a cut-off character has at most three bytes. With E2 94
    // at the end, 94 is skipped and E2 announces three bytes where two are present, so both are
    // held. When 80 follows, the three go to libvterm together.
    for (std::size_t back = 1; back <= 3 && back <= data.size(); ++back) {
        const auto b = static_cast<unsigned char>(data[data.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (length > back) {
            unfinished_ = data.substr(data.size() - back);
            data.resize(data.size() - back);
        }
        break;
    }
    vterm_input_write(vt_, data.data(), data.size());
}

void PtyScreen::send(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else {
            // The terminal takes no more for now. Reading the program's output meanwhile lets a
            // program that is itself stuck writing go on and read its input.
            pump(5);
        }
    }
}

void PtyScreen::pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    char buf[8192];
    for (;;) {
        // The wait shrinks towards a fixed end, so steady output cannot prolong it, unlike the
        // quiet wait in settle, which starts again after each chunk.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return;
        if (master_ < 0) {  // hung up: nothing more to read, the time passes all the same
            ::usleep(static_cast<useconds_t>(left) * 1000);
            return;
        }
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) return;
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return;  // the program closed its terminal
        feed(buf, static_cast<std::size_t>(n));
    }
}

void PtyScreen::key(std::string_view bytes) {
    send(bytes);
    // A lone Esc waits for 50 + 40 = 90 ms of quiet, other keys for 40.
    settle(bytes == "\x1b" ? kEscapeMs + kQuietMs : kQuietMs);
}

void PtyScreen::settle(int quietMs, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[8192];
    while (master_ >= 0 && std::chrono::steady_clock::now() < end) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, quietMs) <= 0) return;  // quiet
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0) return;  // the program closed its terminal
        feed(buf, static_cast<std::size_t>(n));
    }
}

bool PtyScreen::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before any reading, so one that already holds returns at once; after
    // that it is tested about every 20 ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        pump(20);
    }
    return true;
}

bool PtyScreen::waitForText(std::string_view utf8, int timeoutMs) {
    // Each row ends in a line break, so text that wraps onto the next row is not found unless the
    // break is part of it.
    return waitFor([&] { return text().find(utf8) != std::string::npos; }, timeoutMs);
}

PtyScreen::Cell PtyScreen::cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    Cell out;
    // A cell can hold a base character with combining marks; a zero ends the list.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) {
        cp437::appendUtf8CodePoint(out.text, c.chars[i]);
    }
    // An empty cell reads as a blank, which keeps the columns of a line in place.
    if (out.text.empty()) out.text = " ";
    out.fg = colourIndex(c.fg, true);
    out.bg = colourIndex(c.bg, false);
    out.blink = c.attrs.blink;
    out.bold = c.attrs.bold;
    out.fgRgb = shown(screen_, c.fg);
    out.bgRgb = shown(screen_, c.bg);
    return out;
}

std::string PtyScreen::line(int row) const {
    std::string s;
    for (int col = 0; col < cols_; ++col)
        s += cell(row, col).text;
    return s;
}

std::string PtyScreen::text() const {
    std::string s;
    for (int row = 0; row < rows_; ++row)
        s += line(row) + "\n";
    return s;
}

void PtyScreen::setPalette(const std::array<std::uint32_t, 16>& palette) {
    VTermState* state = vterm_obtain_state(vt_);
    // This alters the RGB values that indexed colours are shown with; the palette indexes reported
    // for those cells stay the same.
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t rgb = palette[static_cast<std::size_t>(i)];
        VTermColor c;
        vterm_color_rgb(&c, static_cast<std::uint8_t>(rgb >> 16),
                        static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
        vterm_state_set_palette_color(state, i, &c);
    }
}

void PtyScreen::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    // Both sides need the new size: libvterm for its grid, and the kernel, which tells the program
    // by SIGWINCH.
    vterm_set_size(vt_, rows, cols);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ::ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyScreen::signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
}

void PtyScreen::hangUp() {
    if (master_ >= 0) ::close(master_);
    // Marks the terminal as gone, so that pump and settle stop reading it and the destructor does
    // not close it twice.
    master_ = -1;
}

bool PtyScreen::running() {
    // A child can be waited for only once, so its status is kept and later calls answer from it.
    // Another waitpid would fail, and the program would be reported as still running.
    if (pid_ <= 0 || exitCode_ >= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        // An end by SIGKILL, signal 9, is stored as 137.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int PtyScreen::waitExit(int timeoutMs) {
    // waitFor keeps reading while it waits, so a program with much left to write is not held up by
    // a full terminal.
    waitFor([&] { return !running(); }, timeoutMs);
    settle();  // the last output
    return exitCode_;
}

}  // namespace talvo::test
