#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <stdexcept>

namespace talvo::test {

PtyPair::PtyPair() {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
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
    while (::poll(&p, 1, quietMs) > 0) {
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

void PtyPair::type(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t n = ::write(master, bytes.data(), bytes.size());
        if (n <= 0) throw std::runtime_error("write to the pseudo-terminal failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace talvo::test
