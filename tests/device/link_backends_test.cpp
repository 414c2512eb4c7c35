/*
 * Chooses serial ports and the PC keyboard from environment variables and checks what each setting
 * leads to: a simulator, a device path, or a fallback with a warning. Ports count from 0, so index
 * 0 belongs to TALVO_COM1. The virtual clock and the temporary directory keep waits and
 * transcripts away from the real machine.
 */
#include "device/link_backends.h"

#include <gtest/gtest.h>

#include "device/sim_pc_keyboard.h"
#include "platform/evdev_keyboard.h"
#include "platform/scripted_pc_keyboard.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

TEST(LinkBackends, PortsFromTheEnvironment) {
    FixedEnvironment env({{"TALVO_COM2", "sim"},
                          {"TALVO_COM3", "sim:version=3,nak=2"},
                          {"TALVO_COM4", "/dev/ttyUSB0"}});
    // TALVO_COM1 is not set, so port 0 falls back to the first serial device of the system.
    EXPECT_EQ(choosePort(env, 0).path, "/dev/ttyS0");
    EXPECT_FALSE(choosePort(env, 0).simulated);
    EXPECT_TRUE(choosePort(env, 1).simulated);
    EXPECT_EQ(choosePort(env, 1).options, "");
    EXPECT_EQ(choosePort(env, 2).options, "version=3,nak=2");
    EXPECT_EQ(choosePort(env, 3).path, "/dev/ttyUSB0");

    VirtualClock clock;
    std::vector<std::string> warnings;
    test::TempDir dir;
    // Both ports name the same transcript file, so its absence after port 0 is tried shows that
    // wrong options stop the simulator before it creates anything.
    env.set("TALVO_COM1", "sim:transcript=" + dir.file("t.txt") + ",bogus=1");
    env.set("TALVO_COM2", "sim:transcript=" + dir.file("t.txt"));
    auto ports = makeSerialPorts(env, clock, [&](const std::string& w) { warnings.push_back(w); });
    // The high byte of the result is the line status; the low byte, used below, carries the
    // character.
    EXPECT_EQ(ports->initialise(0, 0xE3) >> 8, kLineStatusNoPort);  // wrong options: no port
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unknown option"), std::string::npos);
    EXPECT_FALSE(dir.exists("t.txt"));
    EXPECT_NE(ports->initialise(1, 0xE3) >> 8, kLineStatusNoPort);
    EXPECT_TRUE(dir.exists("t.txt"));  // created when the port opens
    // The simulator echoes the byte and then has its version reply waiting, so the send must come
    // before the receive.
    EXPECT_EQ(ports->sendByte(1, 'V') & 0xFF, 'V');
    EXPECT_EQ(ports->receiveByte(1) & 0xFF, 0xA5);
}

TEST(LinkBackends, TheTranscriptStartsAfreshAtEveryLinkOpening) {
    VirtualClock clock;
    test::TempDir dir;
    FixedEnvironment env({{"TALVO_COM1", "sim:transcript=" + dir.file("com.txt")},
                          {"TALVO_KBD", "sim:transcript=" + dir.file("kbd.txt")}});
    auto ports = makeSerialPorts(env, clock, nullptr);
    auto kbd = makePcKeyboard(env, clock, nullptr, nullptr);
    ASSERT_TRUE(kbd);
    // The second pass expects the same text as the first, which would fail if the file were
    // appended to.
    for (int run = 1; run <= 2; ++run) {
        ports->initialise(0, 0xE3);
        EXPECT_EQ(ports->sendByte(0, 'V') & 0xFF, 'V');
        EXPECT_EQ(ports->receiveByte(0) & 0xFF, 0xA5);
        // This frame is still unfinished when the second pass opens the line again, and no trace
        // of it may show in the new transcript.
        EXPECT_EQ(ports->sendByte(0, '@') & 0xFF,
                  '@');  // half a frame, written when the line closes
        // Marking the link as in use is what starts the keyboard's transcript afresh, so it has to
        // come before the typematic call that is recorded.
        kbd->linkInUse(true);
        kbd->setTypematic(10, 1);
        kbd->linkInUse(false);
        EXPECT_EQ(dir.read("com.txt"), "VER\n") << run;
        EXPECT_EQ(dir.read("kbd.txt"), "TYP 0A 1\n") << run;
    }
}

TEST(LinkBackends, KeyboardFromTheEnvironment) {
    VirtualClock clock;
    std::vector<std::string> warnings;
    const Warn warn = [&](const std::string& w) { warnings.push_back(w); };
    const auto kind = [&](std::map<std::string, std::string> vars) {
        auto k = makePcKeyboard(FixedEnvironment(std::move(vars)), clock, warn, nullptr);
        // A null pointer is a valid result: no special keyboard was chosen and the terminal is
        // used.
        if (!k) return "terminal";
        if (dynamic_cast<SimPcKeyboard*>(k.get())) return "sim";
        if (dynamic_cast<EvdevPcKeyboard*>(k.get())) return "evdev";
        if (dynamic_cast<IdlePcKeyboard*>(k.get())) return "idle";
        return "?";
    };
    EXPECT_STREQ(kind({}), "terminal");
    EXPECT_STREQ(kind({{"TALVO_KBD", "sim:corners=300"}}), "sim");
    EXPECT_STREQ(kind({{"TALVO_KBD", "evdev:/dev/input/event3"}}), "evdev");
    EXPECT_TRUE(warnings.empty());
    // Wrong simulator options give a keyboard that types nothing, while an unknown kind falls back
    // to the terminal. Each adds one warning, hence the two below.
    EXPECT_STREQ(kind({{"TALVO_KBD", "sim:corners=soon"}}), "idle");
    EXPECT_STREQ(kind({{"TALVO_KBD", "usb"}}), "terminal");
    EXPECT_EQ(warnings.size(), 2u);

    // An input-event device that cannot be opened types nothing, after one warning.
    warnings.clear();
    EvdevPcKeyboard missing("/nonexistent/event0", clock, warn);
    // The wait still uses up its 100 ms on the clock, so callers that count time keep working
    // without the device; setTypematic adds nothing to it.
    EXPECT_FALSE(missing.waitForKey(100));
    missing.setTypematic(1, 0);
    EXPECT_EQ(clock.nowMs(), 100u);
    EXPECT_FALSE(missing.seesModifierAndLockKeys());
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace talvo
