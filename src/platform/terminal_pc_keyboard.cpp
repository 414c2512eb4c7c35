#include "platform/terminal_pc_keyboard.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/pc_key_words.h"

namespace talvo {
namespace {

// The terminal's own settings, for the restore on a signal (a handler can reach nothing else).
int gSavedFd = -1;
termios gSaved{};

void restoreTerminal() {
    if (gSavedFd >= 0) ::tcsetattr(gSavedFd, TCSANOW, &gSaved);
}

void onSignal(int sig) {
    restoreTerminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

constexpr std::uint16_t kEscWord = 0x011B;

}  // namespace

std::vector<std::uint16_t> decodeTerminalKeys(std::string_view bytes) {
    std::vector<std::uint16_t> out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b == 0x1B && i + 2 < bytes.size() && (bytes[i + 1] == 'O' || bytes[i + 1] == '[')) {
            const char kind = bytes[i + 1];
            std::size_t j = i + 2;
            while (j < bytes.size() && (static_cast<unsigned char>(bytes[j]) < 0x40 ||
                                        static_cast<unsigned char>(bytes[j]) > 0x7E))
                ++j;
            if (j >= bytes.size()) break;  // incomplete: dropped
            const char final = bytes[j];
            const bool plain = j == i + 2;
            if (kind == 'O' && plain) {
                switch (final) {
                    case 'j':
                        out.push_back(0x372A);
                        break;
                    case 'k':
                        out.push_back(0x4E2B);
                        break;
                    case 'm':
                        out.push_back(0x4A2D);
                        break;
                    case 'M':
                        out.push_back(0x1C0D);
                        break;
                    case 'P':
                    case 'Q':
                    case 'R':
                    case 'S':
                        out.push_back(static_cast<std::uint16_t>((0x3B + (final - 'P')) << 8));
                        break;
                    default:
                        break;
                }
            }
            if (plain) {
                switch (final) {
                    case 'A':
                        out.push_back(0x4800);
                        break;
                    case 'B':
                        out.push_back(0x5000);
                        break;
                    case 'C':
                        out.push_back(0x4D00);
                        break;
                    case 'D':
                        out.push_back(0x4B00);
                        break;
                    default:
                        break;
                }
            }
            i = j + 1;
            continue;
        }
        if (b == 0x1B) {
            out.push_back(kEscWord);
        } else if (auto w = keyWordForAscii(b)) {
            out.push_back(*w);
        }
        ++i;
    }
    return out;
}

TerminalPcKeyboard::TerminalPcKeyboard(int fd, Clock& clock) : fd_(fd), clock_(clock) {}

TerminalPcKeyboard::~TerminalPcKeyboard() {
    if (usable_ && gSavedFd == fd_) {
        restoreTerminal();
        gSavedFd = -1;
    }
}

bool TerminalPcKeyboard::start() {
    if (started_) return usable_;
    started_ = true;
    termios t{};
    if (::isatty(fd_) != 1 || ::tcgetattr(fd_, &t) != 0) return false;
    gSaved = t;
    gSavedFd = fd_;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(sig, onSignal);
    t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    usable_ = ::tcsetattr(fd_, TCSANOW, &t) == 0;
    return usable_;
}

bool TerminalPcKeyboard::pump(int timeoutMs) {
    if (!start()) {
        if (timeoutMs > 0) clock_.delayMs(static_cast<std::uint32_t>(timeoutMs));
        return false;
    }
    pollfd p{fd_, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0 || !(p.revents & POLLIN)) {
        if (r > 0) {
            // A hung-up terminal: wait out the time without reading.
            usable_ = false;
            if (timeoutMs > 0) clock_.delayMs(static_cast<std::uint32_t>(timeoutMs));
        }
        return false;
    }
    char buffer[64];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (std::uint16_t w :
         decodeTerminalKeys(std::string_view(buffer, static_cast<std::size_t>(n))))
        keys_.push_back(w);
    return !keys_.empty();
}

bool TerminalPcKeyboard::keyWaiting() {
    if (keys_.empty()) pump(0);
    return !keys_.empty();
}

bool TerminalPcKeyboard::waitForKey(std::uint32_t timeoutMs) {
    const std::uint64_t end = clock_.nowMs() + timeoutMs;
    while (keys_.empty()) {
        const std::uint64_t now = clock_.nowMs();
        if (now >= end) return false;
        pump(static_cast<int>(end - now));
    }
    return true;
}

std::uint16_t TerminalPcKeyboard::readKey() {
    while (keys_.empty()) {
        if (!usable_ && started_) return 0;
        pump(1000);
    }
    const std::uint16_t w = keys_.front();
    keys_.pop_front();
    return w;
}

}  // namespace talvo
