/*
 * Opens a pseudo-terminal and works it from the master end: size changes and typed bytes go in
 * there, and what the slave's user wrote is read back. The object owns both descriptors and closes
 * them together.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>

namespace talvo::test {

namespace {
winsize windowSize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    return ws;
}
}  // namespace

PtyPair::PtyPair(int cols, int rows) {
    winsize ws = windowSize(cols, rows);
    if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0)
        throw std::runtime_error("openpty failed");
    ::fcntl(master, F_SETFL, O_NONBLOCK);
}

PtyPair::~PtyPair() {
    ::close(master);
    ::close(slave);
}

std::string PtyPair::drain(int quietMs) const {
    std::string out;
    char buf[1024];
    pollfd p{master, POLLIN, 0};
    // Each chunk starts the wait anew, so quietMs bounds the gap between chunks and not the whole
    // read.
    while (::poll(&p, 1, quietMs) > 0) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

void PtyPair::setSize(int cols, int rows) const {
    const winsize ws = windowSize(cols, rows);
    ::ioctl(master, TIOCSWINSZ, &ws);
}

void PtyPair::type(std::string_view bytes) const {
    // A write may take only part of the bytes. The master does not block, so a full terminal
    // throws here instead of waiting.
    while (!bytes.empty()) {
        const ssize_t n = ::write(master, bytes.data(), bytes.size());
        if (n <= 0) throw std::runtime_error("write to the pseudo-terminal failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace talvo::test
