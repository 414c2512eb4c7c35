#include "rollout/watched_link.h"

#include <gtest/gtest.h>

#include <deque>

#include "link/frames.h"

namespace talvo {
namespace {

// A line that takes every byte and answers what it is given.
class ScriptedLine final : public SerialLine {
  public:
    std::string sent;
    std::deque<std::uint8_t> answers;
    void setModemLines(bool, bool) override {}
    bool send(std::uint8_t b) override {
        sent += static_cast<char>(b);
        return true;
    }
    std::optional<std::uint8_t> receive(std::uint32_t) override { return receiveNow(); }
    std::optional<std::uint8_t> receiveNow() override {
        if (answers.empty()) return std::nullopt;
        const std::uint8_t b = answers.front();
        answers.pop_front();
        return b;
    }
};

TEST(WatchedLine, CountsWholeFramesKeepsTheVersionAndGoesDeadOnTheStop) {
    ScriptedLine line;
    StopFlag stop;
    std::atomic<int> frames{0};
    WatchedLine watched(line, stop, frames);
    watched.startUnit(std::nullopt);
    const auto send = [&](const std::string& bytes) {
        for (char c : bytes)
            EXPECT_TRUE(watched.send(static_cast<std::uint8_t>(c)));
    };
    send("V");
    line.answers = {0xA7, '+'};
    EXPECT_EQ(watched.receive(10), 0xA7);
    EXPECT_EQ(watched.romVersion(), 3);
    // A memory frame whose bytes look like frame starts, and a key frame.
    send(serialMemoryFrameBytes(0x056, '*'));
    EXPECT_EQ(watched.receive(10), '+');  // no version: the question was another
    send(keyFrameBytes(0x04, 0x1C, 0x00).substr(0, 3));
    EXPECT_EQ(frames, 1);
    send(keyFrameBytes(0x04, 0x1C, 0x00).substr(3));
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(watched.romVersion(), 3);
    watched.startUnit(5);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(watched.romVersion(), 5);

    stop.request();
    line.answers = {'+'};
    EXPECT_FALSE(watched.send('@'));
    EXPECT_FALSE(watched.receive(1000));
    EXPECT_FALSE(watched.receiveNow());
    EXPECT_EQ(line.sent.size(), 1u + 4 + 7);  // nothing after the stop
}

}  // namespace
}  // namespace talvo
