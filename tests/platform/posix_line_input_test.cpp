// Lines from a descriptor that other input is served beside: taken without waiting, the last
// unfinished one at the end, and no wake-up once the input has ended.
#include "platform/posix_line_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace talvo {
namespace {

TEST(LineInput, WholeLinesAndTheLastOneAtTheEnd) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    PosixLineInput in(fds[0]);
    EXPECT_EQ(wakeUpFd(in.wakeUp()), fds[0]);
    EXPECT_TRUE(in.take().empty());  // nothing there: no wait
    ASSERT_EQ(::write(fds[1], "press 1 1\r\npre", 14), 14);
    EXPECT_EQ(in.take(), std::vector<std::string>{"press 1 1"});
    ASSERT_EQ(::write(fds[1], "ss 2 2", 6), 6);
    ::close(fds[1]);
    EXPECT_TRUE(in.take().empty());
    EXPECT_EQ(in.take(), std::vector<std::string>{"press 2 2"});
    EXPECT_TRUE(in.ended());
    EXPECT_EQ(in.wakeUp(), nullptr);
    ::close(fds[0]);
}

}  // namespace
}  // namespace talvo
