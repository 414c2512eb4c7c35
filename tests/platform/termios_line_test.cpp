#include <gtest/gtest.h>

#include "platform/pseudo_terminal.h"
#include "platform/termios_serial_line.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

TEST(TermiosLine, TalksOverAPseudoTerminal) {
    auto pty = PseudoTerminal::open();
    ASSERT_TRUE(pty);
    auto line = openTermiosLine(pty->slavePath(), LineSettings{});
    ASSERT_TRUE(line);
    line->setModemLines(true, true);  // no modem lines here: not an error

    EXPECT_FALSE(line->receiveNow());
    EXPECT_FALSE(line->receive(5));
    for (char c : std::string("*041<00"))
        EXPECT_TRUE(line->send(static_cast<std::uint8_t>(c)));
    std::string got;
    while (got.size() < 7) {
        const auto in = pty->read(1000);
        ASSERT_EQ(in.event, PseudoTerminal::Event::data);
        got += in.bytes;
    }
    EXPECT_EQ(got, "*041<00");  // raw: nothing translated

    ASSERT_TRUE(pty->write("+\r\n"));
    EXPECT_EQ(line->receive(1000), '+');
    EXPECT_EQ(line->receive(1000), '\r');
    EXPECT_EQ(line->receiveNow(), '\n');

    // With the slave side let go, the client's closing shows on the master side.
    pty->holdSlave(false);
    EXPECT_EQ(pty->read(0).event, PseudoTerminal::Event::timeout);
    line.reset();
    EXPECT_EQ(pty->read(1000).event, PseudoTerminal::Event::hungUp);
    pty->holdSlave(true);
    EXPECT_EQ(pty->read(0).event, PseudoTerminal::Event::timeout);
    line = openTermiosLine(pty->slavePath(), LineSettings{});
    ASSERT_TRUE(line);

    // The other end vanishes: sends fail and receives end at once.
    pty.reset();
    EXPECT_FALSE(line->receive(1000));
    EXPECT_FALSE(line->send('x'));
}

TEST(TermiosLine, APortOpensWithNothingWaitingOnTheLine) {
    auto pty = PseudoTerminal::open();
    ASSERT_TRUE(pty);
    // Answers that a run killed in the middle left on the line.
    ASSERT_TRUE(pty->write("+\xA5+"));
    ComPorts ports([&](int, const LineSettings& settings) {
        return openTermiosLine(pty->slavePath(), settings);
    });
    ports.initialise(0, 0xE3);
    ASSERT_TRUE(pty->write("\xA7"));
    EXPECT_EQ(ports.receiveByte(0), (kLineHoldingEmpty | kLineShifterEmpty) << 8 | 0xA7);
}

TEST(TermiosLine, WhatCannotBeOpenedIsNoLine) {
    test::TempDir dir;
    dir.write("plain.txt", "not a terminal");
    EXPECT_FALSE(openTermiosLine(dir.file("plain.txt"), LineSettings{}));
    EXPECT_FALSE(openTermiosLine(dir.file("missing"), LineSettings{}));
}

}  // namespace
}  // namespace talvo
