// Rollouts on the test platform: ports at once, units in a row, the stop, ports that cannot be
// opened, the keyboard interface.
#include "rollout/rollout.h"

#include <gtest/gtest.h>

#include <csignal>
#include <latch>

#include "core/keyboard_type.h"
#include "platform/end_requests.h"
#include "rollout/rollout_harness.h"
#include "rollout/unit_plan.h"

namespace talvo {
namespace {

using test::batchTranscript;
using test::RolloutRun;
using test::SimDevice;
using test::simPort;

const char* const kCommunication =
    "Communication Error !! Cable not connected, wrong keyboard type or COM port.";

KeyboardSetup setupOf(KeyboardType type) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = type;
    s.key(1).lower() = keyToken("a");
    return s;
}

std::vector<std::string> repeated(const std::vector<std::string>& unit, int times,
                                  const std::vector<std::string>& between) {
    std::vector<std::string> all;
    for (int i = 0; i < times; ++i) {
        if (i > 0) all.insert(all.end(), between.begin(), between.end());
        all.insert(all.end(), unit.begin(), unit.end());
    }
    return all;
}

TEST(Rollout, PortsAtOnceEachSendTheBatchRunsFramesAndOneFailureStaysItsOwn) {
    RolloutRun run;
    SimDevice ok1, failing("fail=40"), ok3;
    run.job.setup = setupOf(KeyboardType::preh);
    run.job.setupName = "SHOP.KBD";
    run.job.setupSha256 = "ab12";
    run.job.ports = {simPort("COM1", ok1, 1), simPort("COM2", failing, 2), simPort("COM3", ok3, 3)};
    run.run();
    const std::vector<std::string> batch = batchTranscript(run.job.setup);
    const int frames = planUnit(run.job.setup, false).frames;
    ASSERT_EQ(static_cast<int>(batch.size()), frames + 1);  // the version query first

    for (const char* port : {"COM1", "COM3"}) {
        const auto records = run.sink.of(port);
        ASSERT_EQ(records.size(), 1u) << port;
        const UnitRecord& r = records[0];
        EXPECT_EQ(r.result, UnitResult::ok);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.frames, frames);
        EXPECT_EQ(r.romVersion, 1);
        EXPECT_EQ(r.setup, "SHOP.KBD");
        EXPECT_EQ(r.setupSha256, "ab12");
        EXPECT_EQ(r.keyboardType, 2);
        EXPECT_EQ(r.device, "sim");
        EXPECT_GT(r.seconds, 2.0);  // the pauses of ~205 frames, on the virtual clock
    }
    EXPECT_EQ(ok1.transcript, batch);
    EXPECT_EQ(ok3.transcript, batch);

    const auto failed = run.sink.of("COM2");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].result, UnitResult::failed);
    EXPECT_EQ(failed[0].frames, 40);
    EXPECT_EQ(failed[0].error, kCommunication);
    ASSERT_EQ(failing.transcript.size(), 41u);  // nothing after the frame without an answer
    EXPECT_EQ(std::vector<std::string>(batch.begin(), batch.begin() + 41), failing.transcript);
    EXPECT_EQ(run.counts.ok, 2);
    EXPECT_EQ(run.counts.failed, 1);
}

TEST(Rollout, UnitsInARowWaitForTheNextKeyboardByTheVersionQueryAlone) {
    for (KeyboardType type : {KeyboardType::noMacros, KeyboardType::cherry}) {
        RolloutRun run;
        SimDevice a("units=3,swap=300"), b("units=3,swap=300");
        run.job.setup = setupOf(type);
        run.job.units = 3;
        run.job.ports = {simPort("COM1", a, 1), simPort("COM4", b, 4)};
        const auto records = run.run();
        ASSERT_EQ(records.size(), 6u);
        for (const UnitRecord& r : records)
            EXPECT_EQ(r.result, UnitResult::ok) << r.port << " " << r.unit << " " << r.error;
        for (const char* port : {"COM1", "COM4"}) {
            const auto mine = run.sink.of(port);
            ASSERT_EQ(mine.size(), 3u);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(mine[i].unit, i + 1);
                // A later unit has answered the version query; the first unit of a type whose
                // run does not ask has not.
                const bool asked = i > 0 || type != KeyboardType::noMacros;
                EXPECT_EQ(mine[i].romVersion, asked ? std::optional<int>(1) : std::nullopt);
            }
        }
        // Each unit got the batch run's frames; between them only the version query that the
        // new unit answered (the ones the swapped-out keyboard did not hear leave no line).
        const auto expected = repeated(batchTranscript(run.job.setup), 3, {"VER"});
        EXPECT_EQ(a.transcript, expected) << static_cast<int>(type);
        EXPECT_EQ(b.transcript, expected) << static_cast<int>(type);
    }
}

// A line that notes when each byte went out.
class TimedLine final : public SerialLine {
  public:
    TimedLine(std::unique_ptr<SerialLine> line, Clock& clock,
              std::vector<std::pair<std::uint64_t, std::uint8_t>>& sent)
        : line_(std::move(line)), clock_(clock), sent_(sent) {}
    void setModemLines(bool dtr, bool rts) override { line_->setModemLines(dtr, rts); }
    bool send(std::uint8_t byte) override {
        sent_.emplace_back(clock_.nowMs(), byte);
        return line_->send(byte);
    }
    std::optional<std::uint8_t> receive(std::uint32_t ms) override { return line_->receive(ms); }
    std::optional<std::uint8_t> receiveNow() override { return line_->receiveNow(); }

  private:
    std::unique_ptr<SerialLine> line_;
    Clock& clock_;
    std::vector<std::pair<std::uint64_t, std::uint8_t>>& sent_;
};

TEST(Rollout, TheNextKeyboardIsAskedForOnceASecond) {
    RolloutRun run;
    SimDevice device("units=2,swap=2500");
    std::vector<std::pair<std::uint64_t, std::uint8_t>> sent;
    run.job.setup = setupOf(KeyboardType::noMacros);
    run.job.units = 2;
    RolloutPort port = simPort("COM1", device);
    port.open = [&](Clock& clock, const StopFlag&) {
        OpenedLine opened;
        opened.line = std::make_unique<TimedLine>(
            std::make_unique<SimSerialLine>(device.make(), clock), clock, sent);
        return opened;
    };
    run.job.ports = {port};
    ASSERT_EQ(run.run().size(), 2u);
    // The end frame of unit 1: "*???????" (FF FF FF).
    std::size_t end = 0;
    for (std::size_t i = 0; i + 6 < sent.size(); ++i)
        if (sent[i].second == '*' && sent[i + 1].second == '?' && sent[i + 6].second == '?') {
            end = i + 7;
            break;
        }
    ASSERT_GT(end, 0u);
    std::vector<std::uint64_t> asked;
    for (std::size_t i = end; i < sent.size() && sent[i].second == 'V'; ++i)
        asked.push_back(sent[i].first - sent[end].first);
    // Unplugged right away and back 2.5 s later: asked each second (a question without an
    // answer waits out its second and the 11 ms before it), answered the fourth time; then
    // unit 2's run (a type without a version query of its own) starts.
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{0, 1011, 2022, 3033}));
    EXPECT_EQ(sent[end + asked.size()].second, '*');
}

TEST(Rollout, AStopCutsEveryPortsUnitAndNothingIsSentAfterIt) {
    RolloutRun run;
    SimDevice a, b;
    run.job.setup = setupOf(KeyboardType::preh);
    run.job.units = std::nullopt;  // until stopped
    run.job.ports = {simPort("COM1", a, 1), simPort("COM2", b, 2)};
    // The signal comes once both ports are half a second into their first unit.
    std::latch bothThere(2);
    run.onClock = [&](VirtualClock& clock) {
        clock.schedule(500, [&] {
            bothThere.arrive_and_wait();
            run.stop.request(SIGINT);
        });
    };
    const auto records = run.run();
    ASSERT_EQ(records.size(), 2u);
    const int total = planUnit(run.job.setup, false).frames;
    for (const UnitRecord& r : records) {
        EXPECT_EQ(r.result, UnitResult::interrupted);
        EXPECT_EQ(r.frames, 35);  // the version query, then a frame every 14 ms
        EXPECT_EQ(r.error, "interrupted by " + endRequestName(SIGINT) + " after 35 of " +
                               std::to_string(total) +
                               " frames: the keyboard holds part of the setup");
    }
    for (const SimDevice* d : {&a, &b}) {
        ASSERT_EQ(d->transcript.size(), 36u);
        EXPECT_EQ(d->transcript.back(), "MEM 023 00");
    }
    EXPECT_EQ(run.counts.interrupted, 2);
    EXPECT_EQ(interruptedText(0, 205, SIGTERM),
              "interrupted by " + endRequestName(SIGTERM) +
                  " before the first frame: the keyboard is unchanged");
}

TEST(Rollout, APortThatCannotBeOpenedIsAFailedUnitInTheWordsOfItsDevice) {
    RolloutRun run;
    SimDevice ok;
    FakeSerialDevices devices;
    devices.refuse("/dev/ttyUSB1", DeviceCheck::busy(4321));
    run.job.setup = setupOf(KeyboardType::preh);
    run.job.units = 3;
    RolloutPort busy;
    busy.name = "COM2";
    busy.device = "/dev/ttyUSB1";
    busy.link = 2;
    busy.open = [&devices](Clock&, const StopFlag& stop) {
        return devices.open("/dev/ttyUSB1", LineSettings{}, &stop);
    };
    run.job.ports = {simPort("COM1", ok, 1), busy};
    run.job.units = 1;
    run.run();
    const auto refused = run.sink.of("COM2");
    ASSERT_EQ(refused.size(), 1u);  // the port is given up, not tried for every unit
    EXPECT_EQ(refused[0].result, UnitResult::failed);
    EXPECT_EQ(refused[0].error, "busy (in use by PID 4321)");
    EXPECT_EQ(refused[0].frames, 0);
    EXPECT_EQ(refused[0].device, "/dev/ttyUSB1");
    EXPECT_EQ(run.sink.of("COM1").size(), 1u);
}

TEST(Rollout, OverTheKeyboardInterfaceEachUnitIsItsProgramMode) {
    RolloutRun run;
    SimDevice device("corners=300");
    run.job.setup = setupOf(KeyboardType::cherry);
    run.job.units = 2;
    run.job.ports = {test::keyboardPort(device)};
    const auto records = run.run();
    ASSERT_EQ(records.size(), 2u);
    const int frames = planUnit(run.job.setup, true).frames;
    for (const UnitRecord& r : records) {
        EXPECT_EQ(r.result, UnitResult::ok) << r.error;
        EXPECT_EQ(r.frames, frames);
        EXPECT_FALSE(r.romVersion);
    }
    // Each unit's frames, then the typematic restore.
    EXPECT_EQ(device.transcript.size(), 2u * (frames + 1));
    EXPECT_EQ(device.transcript.back(), "TYP 0A 1");
}

}  // namespace
}  // namespace talvo
