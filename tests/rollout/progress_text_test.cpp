/*
 * Compares the progress output of a rollout with exact strings: a port's status line in its
 * phases, the lines for finished units, the summary, and the terminal sequences that redraw the
 * board. The status and the board are carried from one check to the next, so the order of the
 * steps matters.
 */
#include "rollout/progress_text.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(ProgressText, APortsLineInEachPhase) {
    UnitPlan plan;
    plan.frames = 200;
    plan.frameMs = 14;
    PortStatus s;
    s.unit = 2;
    s.frames = 50;
    s.ok = 1;
    s.phase = PortPhase::programming;
    // 50 of 200 frames fill 5 of the 20 cells. The 150 left take 150 * 14 = 2100 ms, rounded up to
    // 0:03. The name is padded to 6 columns.
    EXPECT_EQ(portLine("COM1", 6, s, plan, 120),
              "COM1    unit 2  [#####...............] 50/200 frames  0:03 left  1 ok");
    s.failed = 1;
    s.phase = PortPhase::unplugWait;
    EXPECT_EQ(portLine("COM1", 4, s, plan, 120), "COM1  unit 2 done: unplug it  1 ok, 1 failed");
    s.phase = PortPhase::nextWait;
    s.interrupted = 1;
    EXPECT_EQ(portLine("COM1", 4, s, plan, 120),
              "COM1  waiting for the next keyboard  1 ok, 1 failed, 1 interrupted");
    s.phase = PortPhase::unusable;
    s.problem = "busy (in use by PID 77)";
    // An unusable port shows its problem alone, without the counts still held in the status.
    EXPECT_EQ(portLine("COM3", 4, s, plan, 120), "COM3  busy (in use by PID 77)");
    s.phase = PortPhase::finished;
    // The result has 19 characters for a width of 20, so the last column stays free.
    EXPECT_EQ(portLine("COM3", 4, s, plan, 20), "COM3  finished: 1 o");  // cut to the width
}

TEST(ProgressText, UnitLinesAndTheSummary) {
    UnitRecord r;
    r.port = "COM2";
    r.unit = 3;
    r.frames = 205;
    r.seconds = 2.94;
    r.romVersion = 1;
    EXPECT_EQ(unitLine(r), "COM2 unit 3: ok, 205 frames, 2.9 s, ROM version 1");
    r.result = UnitResult::failed;
    r.romVersion.reset();
    r.error = "missing";
    EXPECT_EQ(unitLine(r), "COM2 unit 3: failed, 205 frames, 2.9 s: missing");
    RolloutCounts c;
    c.ok = 12;
    c.failed = 1;
    EXPECT_EQ(summaryText(c), "12 programmed, 1 failed");
    c.interrupted = 2;
    EXPECT_EQ(summaryText(c), "12 programmed, 1 failed, 2 interrupted");
}

TEST(ProgressText, TheBoardRewritesOnlyWhatChanged) {
    ProgressBoard board;
    EXPECT_EQ(board.draw({"a1", "b1", "c1"}), "a1\x1b[K\r\nb1\x1b[K\r\nc1\x1b[K\r\n");
    EXPECT_EQ(board.draw({"a1", "b1", "c1"}), "");
    // Up to the second line, rewrite it, pass the third.
    EXPECT_EQ(board.draw({"a1", "b2", "c1"}), "\r\x1b[2Ab2\x1b[K\r\n\r\n");
    // The cursor rests below the board, so the third line is one up.
    EXPECT_EQ(board.draw({"a1", "b2", "c3"}), "\r\x1b[1Ac3\x1b[K\r\n");
}

}  // namespace
}  // namespace talvo
