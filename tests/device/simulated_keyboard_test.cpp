/*
 * Drives the simulated keyboard directly, without a programming run, over both of its inputs.
 * Serial bytes go in through receive, which returns the answer; on the keyboard interface, frames
 * arrive as typematic values and the answers come back as typed keys. Both paths write the same
 * kind of transcript and count frames from 1, and the fail, nak and badecho options refer to that
 * count. Times are passed in or read from a virtual clock, so no test really waits.
 */
#include "device/simulated_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/frames.h"

namespace talvo {
namespace {

using Lines = std::vector<std::string>;

// lines is declared before kbd because the keyboard's callback writes into it; it is thus built
// first and destroyed last.
struct Sim {
    explicit Sim(SimOptions o = {})
        : kbd(o, [this](std::string_view l) { lines.emplace_back(l); }) {}
    std::string feed(std::string_view bytes) {
        std::string answers;
        for (char c : bytes)
            answers += kbd.receive(static_cast<std::uint8_t>(c));
        return answers;
    }
    Lines lines;
    SimulatedKeyboard kbd;
};

TEST(SimulatedKeyboard, SerialFramesAnswersAndTranscript) {
    Sim s;
    EXPECT_EQ(s.feed(keyFrameBytes(0x04, 0x1C, 0x00)), "+");
    EXPECT_EQ(s.feed("V"), "\xA5");
    EXPECT_EQ(s.feed(serialMemoryFrameBytes(0x7FE, 0xAB)), "+");
    EXPECT_EQ(s.feed("xy"), "");
    EXPECT_EQ(s.feed("*12"), "");
    EXPECT_EQ(s.feed("Z"), "");              // not a digit: "*12" and "Z" are garbage
    // '*' and 'V' would start a key frame and a version query elsewhere, but here they are low
    // address byte 2A and data 56. The high byte carries its value doubled: 02 stands for 1,
    // giving address 12A. That is why an odd one, as in the next line, cannot be valid.
    EXPECT_EQ(s.feed("@*\x02V"), "+");       // a memory frame's bytes are raw
    EXPECT_EQ(s.feed("@\x01\x03\x05"), "");  // an odd high byte: no frame, no answer
    s.feed("*0");
    // An unfinished frame is held back until more bytes come; the end of input turns "*0" into a
    // BAD line.
    s.kbd.endOfInput();
    EXPECT_EQ(s.lines, (Lines{"KEY 04 1C 00", "VER", "MEM 7FE AB", "BAD 78 79", "BAD 2A 31 32 5A",
                              "MEM 12A 56", "BAD 40 01 03 05", "BAD 2A 30"}));
    EXPECT_EQ(s.kbd.memory()[0x7FE], 0xAB);
    EXPECT_EQ(s.kbd.keySlots()[0x04][0], 0x1C);
    // The key frame and the two memory frames count; the version query and the garbage do not.
    EXPECT_EQ(s.kbd.frames(), 3);
    EXPECT_FALSE(s.kbd.finished());
    EXPECT_EQ(s.feed(keyFrameBytes(0xFF, 0xFF, 0xFF)), "+");
    EXPECT_TRUE(s.kbd.finished());
}

// Key and memory frames share one count, so the memory frame is number 2 and gets silence, and the
// key frame after it is number 3 and gets the refusal.
TEST(SimulatedKeyboard, FailNakAndVersionOptions) {
    SimOptions o;
    o.fail = 2;
    o.nak = 3;
    o.version.reset();
    Sim s(o);
    EXPECT_EQ(s.feed(keyFrameBytes(1, 2, 3)), "+");
    EXPECT_EQ(s.feed(serialMemoryFrameBytes(1, 2)), "");
    EXPECT_EQ(s.feed(keyFrameBytes(1, 2, 3)), "-");
    EXPECT_EQ(s.feed("V"), "");
    EXPECT_EQ(s.feed(keyFrameBytes(1, 2, 3)), "+");
}

// Collects the keys ready at the given time. The low byte of a key word is its character, the high
// byte its scan code.
std::string typed(SimulatedKeyboard& k, std::uint64_t now) {
    std::string s;
    while (k.keyReady(now))
        s += static_cast<char>(k.takeKey() & 0xFF);
    return s;
}

// In program mode these values together make up one memory frame; outside it, each typematic call
// is a command of its own.
void sendValues(SimulatedKeyboard& k, std::uint16_t address, std::uint8_t data, std::uint64_t t) {
    for (std::uint8_t v : keyboardFrameValues(address, data))
        k.typematic(v, 0, t);
}

TEST(SimulatedKeyboard, UnitsInARowWithASwapBetween) {
    SimOptions o;
    o.units = 2;
    o.swapMs = 300;
    o.fail = 2;
    VirtualClock clock;
    Sim s(o);
    s.kbd.setClock(&clock);
    EXPECT_EQ(s.feed(serialMemoryFrameBytes(0x001, 0x11)), "+");
    // 7FF FF is the end frame. Though unanswered, it starts the swap, and the unit is gone for the
    // next 300 ms.
    EXPECT_EQ(s.feed(serialMemoryFrameBytes(0x7FF, 0xFF)), "");  // frame 2 fails on every unit
    EXPECT_FALSE(s.kbd.finished());
    // Unplugged: nothing hears the query or keeps the frame.
    clock.delayMs(299);
    EXPECT_EQ(s.feed("V" + serialMemoryFrameBytes(0x002, 0x22)), "");
    EXPECT_EQ(s.kbd.unit(), 1);
    clock.delayMs(1);
    // The next unit: empty, its frames counted afresh.
    EXPECT_EQ(s.feed("V"), "\xA5");
    EXPECT_EQ(s.kbd.unit(), 2);
    EXPECT_EQ(s.kbd.memory()[0x001], 0);
    EXPECT_EQ(s.feed(serialMemoryFrameBytes(0x001, 0x33)), "+");
    EXPECT_EQ(s.feed(keyFrameBytes(0xFF, 0xFF, 0xFF)), "");
    EXPECT_TRUE(s.kbd.finished());  // the last unit stays plugged in
    EXPECT_EQ(s.feed("V"), "\xA5");
    EXPECT_EQ(s.lines,
              (Lines{"MEM 001 11", "MEM 7FF FF", "VER", "MEM 001 33", "KEY FF FF FF", "VER"}));
}

TEST(SimulatedKeyboard, KeyboardInterface) {
    SimOptions o;
    o.cornersMs = 300;
    o.badEcho = 2;
    o.nak = 3;
    o.fail = 4;
    Sim s(o);
    s.kbd.typematic(10, 1, 0);  // normal mode: a typematic command of its own
    s.kbd.programModeWait(true, 900);
    EXPECT_FALSE(s.kbd.nextKeyAt());  // not before the program waits for a key
    // The 300 ms of the corner keys run from here, not from the wait begun at 900, so they are due
    // at 1300.
    s.kbd.listening(1000);
    EXPECT_FALSE(s.kbd.keyReady(1299));
    ASSERT_TRUE(s.kbd.keyReady(1300));
    EXPECT_EQ(s.kbd.takeKey(), 0x372A);
    EXPECT_EQ(s.kbd.takeKey(), 0x4E2B);
    EXPECT_EQ(s.kbd.takeKey(), 0x4A2D);
    EXPECT_TRUE(s.kbd.inProgramMode(1300));

    sendValues(s.kbd, 204, 0x80, 1400);
    // The echo is data, low address byte, high address digit and a closing sign: address 204 is
    // 0CC, so 80 at 0CC reads "80", "cc", "0", "=".
    EXPECT_EQ(typed(s.kbd, 1400), "80cc0=");
    sendValues(s.kbd, 205, 0x00, 1500);
    EXPECT_EQ(typed(s.kbd, 1500), "10cd0=");  // badecho: first digit changed
    sendValues(s.kbd, 206, 0x00, 1600);
    EXPECT_EQ(typed(s.kbd, 1600), "00ce0-");  // nak
    sendValues(s.kbd, 207, 0x00, 1700);
    EXPECT_EQ(typed(s.kbd, 1700), "");  // fail
    sendValues(s.kbd, 2047, 0xFF, 1800);
    EXPECT_EQ(typed(s.kbd, 1800), "ffff7=");
    EXPECT_FALSE(s.kbd.inProgramMode(1800));  // the end frame ends program mode
    s.kbd.typematic(10, 1, 1900);
    // The frames with a wrong echo, a refusal or no answer are still listed with the data sent;
    // the options change only the reply.
    EXPECT_EQ(s.lines, (Lines{"TYP 0A 1", "MEM 0CC 80", "MEM 0CD 00", "MEM 0CE 00", "MEM 0CF 00",
                              "MEM 7FF FF", "TYP 0A 1"}));
    EXPECT_EQ(s.kbd.memory()[204], 0x80);
}

TEST(SimulatedKeyboard, CornersNeverOrTooLate) {
    SimOptions never;
    never.cornersMs.reset();
    Sim a(never);
    a.kbd.programModeWait(true, 0);
    EXPECT_FALSE(a.kbd.nextKeyAt());

    Sim b;  // 500 ms, but the program gives up first
    b.kbd.programModeWait(true, 0);
    b.kbd.listening(0);
    // Giving up at 400 cancels the corner keys due at 500, so even at 600 program mode has not
    // been entered.
    b.kbd.programModeWait(false, 400);
    EXPECT_FALSE(b.kbd.nextKeyAt());
    EXPECT_FALSE(b.kbd.inProgramMode(600));
}

}  // namespace
}  // namespace talvo
