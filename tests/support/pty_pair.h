// A pseudo-terminal for tests of code that takes a terminal: the code gets the slave, the test
// reads what it wrote from the master and types into it.
#pragma once

#include <string>
#include <string_view>

namespace talvo::test {

struct PtyPair {
    // A terminal of `cols` x `rows` cells.
    explicit PtyPair(int cols = 80, int rows = 25);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // What was written to the slave, once nothing more has come for `quietMs`.
    std::string drain(int quietMs = 20) const;
    void type(std::string_view bytes) const;
    // Gives the terminal a new size (the kernel tells the foreground process group by SIGWINCH
    // only where the pseudo-terminal is a controlling terminal; callers that need the signal
    // send it).
    void setSize(int cols, int rows) const;

    int master = -1;
    int slave = -1;
};

}  // namespace talvo::test
