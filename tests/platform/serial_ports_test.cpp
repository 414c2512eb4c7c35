#include "platform/serial_ports.h"

#include <gtest/gtest.h>

#include <deque>

namespace talvo {
namespace {

TEST(SerialParameters, DecodesTheBiosByte) {
    struct Case {
        std::uint8_t byte;
        LineSettings settings;
    };
    const Case cases[] = {
        {0xE3, {9600, 8, 1, 'N'}},
        {0x83, {1200, 8, 1, 'N'}},
        {0xFE, {9600, 7, 2, 'E'}},
        {0x0A, {110, 7, 1, 'O'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeSerialParameters(c.byte), c.settings) << int(c.byte);
}

class EchoLine final : public SerialLine {
  public:
    std::deque<std::uint8_t> in;
    bool dtr = false, rts = false, dead = false;
    void setModemLines(bool d, bool r) override {
        dtr = d;
        rts = r;
    }
    bool send(std::uint8_t b) override {
        if (dead) return false;
        in.push_back(b);
        return true;
    }
    std::optional<std::uint8_t> receive(std::uint32_t) override { return receiveNow(); }
    std::optional<std::uint8_t> receiveNow() override {
        if (in.empty()) return std::nullopt;
        const auto b = in.front();
        in.pop_front();
        return b;
    }
};

TEST(ComPorts, BiosServicesOverLines) {
    EchoLine* line = nullptr;
    int opened = 0;
    LineSettings seen;
    ComPorts ports([&](int port, const LineSettings& s) -> std::unique_ptr<SerialLine> {
        ++opened;
        seen = s;
        if (port != 1) return nullptr;
        auto l = std::make_unique<EchoLine>();
        line = l.get();
        return l;
    });
    // A port without a line: the status of an unknown port, sends and receives time out.
    EXPECT_EQ(ports.initialise(0, 0xE3) >> 8, kLineStatusNoPort);
    EXPECT_EQ(ports.baseAddress(0), 0);
    EXPECT_TRUE((ports.sendByte(0, 'x') >> 8) & kLineTimeout);
    EXPECT_TRUE((ports.receiveByte(0) >> 8) & kLineTimeout);
    EXPECT_TRUE((ports.sendByte(7, 'x') >> 8) & kLineTimeout);

    EXPECT_NE(ports.initialise(1, 0xE3) >> 8, kLineStatusNoPort);
    EXPECT_EQ(seen, (LineSettings{9600, 8, 1, 'N'}));
    EXPECT_EQ(ports.baseAddress(1), 0x2F8);
    ports.writeModemControl(1, 0x03);
    EXPECT_TRUE(line->dtr && line->rts);
    EXPECT_EQ(ports.sendByte(1, 'a') & 0xFF, 'a');
    EXPECT_EQ(ports.receiveByte(1), (kLineHoldingEmpty | kLineShifterEmpty) << 8 | 'a');
    EXPECT_EQ(ports.sendByte(1, 'b') & 0xFF, 'b');
    ports.readData(1);  // drops it
    EXPECT_TRUE((ports.receiveByte(1) >> 8) & kLineTimeout);
    line->dead = true;
    EXPECT_TRUE((ports.sendByte(1, 'c') >> 8) & kLineTimeout);

    // Every initialisation opens the port anew: a device that vanished and came back (the
    // cable pulled and put back between two runs) works again, and a port that failed is
    // tried again.
    ports.initialise(1, 0xE3);
    EXPECT_EQ(ports.sendByte(1, 'd') & 0xFF00, (kLineHoldingEmpty | kLineShifterEmpty) << 8);
    ports.initialise(0, 0xE3);
    EXPECT_EQ(opened, 4);
}

}  // namespace
}  // namespace talvo
