// A pseudo-terminal for tests of code that takes a terminal: the code gets the slave, the test
// reads what it wrote from the master and types into it.
#pragma once

#include <string>
#include <string_view>

namespace talvo::test {

struct PtyPair {
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // What was written to the slave, once nothing more has come for `quietMs`.
    std::string drain(int quietMs = 20) const;
    void type(std::string_view bytes) const;

    int master = -1;
    int slave = -1;
};

}  // namespace talvo::test
