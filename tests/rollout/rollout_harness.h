// A rollout on the test platform: each port a simulated keyboard on the port's own virtual
// clock, the records kept in memory, and the batch run a port's frames are checked against.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/messages.h"
#include "device/sim_options.h"
#include "device/sim_pc_keyboard.h"
#include "device/sim_serial_line.h"
#include "link/program_keyboard.h"
#include "platform/console.h"
#include "rollout/rollout.h"

namespace talvo::test {

// Collects the records in memory. The lock is there because ports may write from their own threads
// while a test reads.
class RecordingSink final : public RecordSink {
  public:
    WriteResult write(const UnitRecord& record) override {
        std::lock_guard lock(mutex_);
        records_.push_back(record);
        return {true, {}};
    }
    // Returns a copy made under the lock, so the caller can walk it while more records arrive.
    std::vector<UnitRecord> records() const {
        std::lock_guard lock(mutex_);
        return records_;
    }
    // Filters the copy from records() and takes no lock itself; holding the mutex here while
    // records() locks it again would deadlock.
    std::vector<UnitRecord> of(const std::string& port) const {
        std::vector<UnitRecord> mine;
        for (const UnitRecord& r : records())
            if (r.port == port) mine.push_back(r);
        return mine;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<UnitRecord> records_;
};

// The simulated keyboard behind one port: its options and its transcript.
struct SimDevice {
    explicit SimDevice(std::string o = {}) : options(std::move(o)) {}
    std::string options;
    std::vector<std::string> transcript;  // written by the port's thread alone

    // Each call makes a fresh keyboard that appends to the same transcript. The keyboard's
    // callback holds this pointer, so the SimDevice must stay in place and outlive it.
    std::shared_ptr<SimulatedKeyboard> make() {
        const SimOptionsParse parsed = parseSimOptions(options);
        // Options that do not parse give the default keyboard without an error, so a typo in a
        // test's option string goes unnoticed here.
        return std::make_shared<SimulatedKeyboard>(
            parsed.options.value_or(SimOptions{}),
            [this](std::string_view line) { transcript.emplace_back(line); });
    }
};

inline RolloutPort simPort(const std::string& name, SimDevice& device, std::uint8_t link = 1) {
    RolloutPort p;
    p.name = name;
    p.device = "sim";
    p.link = link;
    // Holds the device by reference: it has to live until the rollout is over. The line runs on
    // the clock the port passes in, so each port keeps its own time.
    p.open = [&device](Clock& clock, const StopFlag&) {
        OpenedLine opened;
        opened.line = std::make_unique<SimSerialLine>(device.make(), clock);
        return opened;
    };
    return p;
}

inline RolloutPort keyboardPort(SimDevice& device) {
    RolloutPort p;
    p.name = "KBD";
    p.device = "keyboard interface";
    p.link = kRolloutKeyboardLink;
    // This port sets keyboard where simPort sets open. Its transcript goes to the same SimDevice
    // field, so tests read both kinds alike.
    p.keyboard = [&device](Clock& clock) -> std::unique_ptr<PcKeyboard> {
        return std::make_unique<SimPcKeyboard>(
            [&device]() -> std::unique_ptr<SimulatedKeyboard> {
                const SimOptionsParse parsed = parseSimOptions(device.options);
                return std::make_unique<SimulatedKeyboard>(
                    parsed.options.value_or(SimOptions{}),
                    [&device](std::string_view line) { device.transcript.emplace_back(line); });
            },
            clock);
    };
    return p;
}

// Fill in job, and onClock if needed, before calling run(). The clock factory keeps a pointer to
// this object, so it must not move while a rollout uses it.
struct RolloutRun {
    RolloutJob job;
    RecordingSink sink;
    StopFlag stop;
    // Called with each port's clock as the port makes it.
    std::function<void(VirtualClock&)> onClock;

    RolloutServices services() {
        RolloutServices s;
        s.makeClock = [this]() -> std::unique_ptr<Clock> {
            auto clock = std::make_unique<VirtualClock>();
            if (onClock) onClock(*clock);
            return clock;
        };
        // A fixed time of day keeps the records independent of when the test runs.
        s.utcNowMs = [] { return std::int64_t{1714564800000}; };
        return s;
    }
    std::vector<UnitRecord> run() {
        Rollout rollout(job, services(), sink, stop);
        rollout.start();
        // The counts and records are read only after this wait, when they are final.
        rollout.waitUntilDone(kWaitForever);
        counts = rollout.counts();
        return sink.records();
    }
    RolloutCounts counts;
};

// The frames a batch run of the setup sends to the keyboard on COM1 (talvo SETUP /B).
inline std::vector<std::string> batchTranscript(const KeyboardSetup& setup) {
    VirtualClock clock;
    SimDevice device;
    TextConsole console([](std::string_view) {}, false);
    ComPorts ports([&](int port, const LineSettings&) -> std::unique_ptr<SerialLine> {
        // Ports count from 0 here, so 0 is COM1; the others do not open.
        if (port != 0) return nullptr;
        return std::make_unique<SimSerialLine>(device.make(), clock);
    });
    Platform platform;
    platform.clock = &clock;
    platform.console = &console;
    platform.serial = &ports;
    Context ctx(platform);
    ctx.options.batchMode = true;
    ctx.options.quietMode = true;
    ctx.options.portFromCommandLine = true;
    ctx.setup = setup;
    // Runs after the setup is copied in, since it works on the context's own copy and leaves the
    // caller's setup alone.
    ctx.setup.clampKeyboardType();
    try {
        // A ProgramExit is caught so that the frames sent up to then can still be returned.
        programKeyboard(ctx, nullptr);
    } catch (const ProgramExit&) {
    }
    return device.transcript;
}

}  // namespace talvo::test
