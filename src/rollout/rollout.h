// A rollout: one setup programmed into many keyboards, through several ports at once and on
// each port unit after unit. Every port runs on a thread of its own with its own context, clock
// and link, so that each sends exactly the frames and pauses of a batch run (talvo SETUP /B /n)
// and no port waits for another. After a unit the port waits for the next keyboard: it asks for
// the ROM version once a second, and sends nothing else, until the unit just programmed no
// longer answers and then a new one does (over the keyboard interface the next unit's program
// mode is waited for instead). Each unit's record goes to the sink as the unit ends. A stop
// (a signal, Ctrl-C) ends every port at once: the unit in progress is recorded as interrupted,
// nothing more is sent, and each line gets its settings back as its port ends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/keyboard_setup.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/pc_keyboard.h"
#include "platform/serial_devices.h"
#include "platform/stop_flag.h"
#include "rollout/unit_plan.h"
#include "rollout/unit_record.h"

namespace talvo {

inline constexpr std::uint8_t kRolloutKeyboardLink = 5;

struct RolloutPort {
    std::string name;       // as the command line named it: COM1, KBD, a device path
    std::string device;     // what it is: the device path, "sim", "keyboard interface"
    std::uint8_t link = 1;  // 1 to 4, the COM port a batch run would name; 5 the keyboard interface
    // A serial port's device, opened once for the whole rollout on the port's clock; its waits
    // end with `stop`.
    std::function<OpenedLine(Clock& clock, const StopFlag& stop)> open;
    // The keyboard interface's PC keyboard on the port's clock.
    std::function<std::unique_ptr<PcKeyboard>(Clock& clock)> keyboard;

    bool keyboardInterface() const { return link == kRolloutKeyboardLink; }
};

struct RolloutJob {
    KeyboardSetup setup;
    std::string setupName;  // as named (UTF-8)
    std::string setupSha256;
    std::vector<RolloutPort> ports;
    std::optional<int> units = 1;   // on each port; nullopt: until stopped
    std::int16_t waitSeconds = 15;  // the program-mode handshake (keyboard interface)
};

struct RolloutServices {
    // A clock for one port, made on the port's thread (a real clock's precision is set for the
    // thread that makes it).
    std::function<std::unique_ptr<Clock>()> makeClock;
    // The time of day for the records: UTC milliseconds since 1970.
    std::function<std::int64_t()> utcNowMs;
};

// Where the records go, one at a time, as each unit ends.
class RecordSink {
  public:
    virtual ~RecordSink() = default;
    virtual WriteResult write(const UnitRecord& record) = 0;
};

enum class PortPhase {
    starting,     // opening the port
    programming,  // a unit's run
    unplugWait,   // the unit just programmed still answers
    nextWait,     // no keyboard answers: the next one is awaited
    finished,     // every unit done, or stopped
    unusable,     // the port could not be opened
};

struct PortStatus {
    PortPhase phase = PortPhase::starting;
    int unit = 0;    // the unit in progress, or the last one
    int frames = 0;  // sent to the unit in progress
    int ok = 0, failed = 0, interrupted = 0;
    std::int64_t unitStartMs = 0;  // on the port's clock
    std::string problem;           // unusable: the words of its device
};

struct RolloutCounts {
    int ok = 0, failed = 0, interrupted = 0;
    int recordsLost = 0;     // records the sink could not keep
    std::string lostReason;  // the first one's reason
};

class Rollout {
  public:
    // Called for each record kept or not, after the sink, one at a time (on the ports' threads).
    using UnitEnded = std::function<void(const UnitRecord& record)>;

    Rollout(RolloutJob job, RolloutServices services, RecordSink& sink, const StopFlag& stop,
            UnitEnded unitEnded = {});
    // Waits for the ports (stop them first to end sooner).
    ~Rollout();
    Rollout(const Rollout&) = delete;
    Rollout& operator=(const Rollout&) = delete;

    const RolloutJob& job() const { return job_; }
    const UnitPlan& plan() const { return plan_; }

    void start();
    // Waits up to `ms` (kWaitForever: without limit) for every port to end; true once they have.
    bool waitUntilDone(std::uint32_t ms);
    std::vector<PortStatus> status() const;
    RolloutCounts counts() const;

  private:
    struct PortState {
        PortStatus status;
        std::atomic<int> frames{0};
    };
    struct PortRun;

    void runPort(std::size_t index);
    void programUnits(PortRun& run);
    // False when a unit over the keyboard interface turned out not to be there yet.
    bool programUnit(PortRun& run, int unit);
    bool waitForNextUnit(PortRun& run);
    void keep(UnitRecord record, std::size_t index);
    // A record with the port's and the setup's fields filled in.
    UnitRecord recordOf(std::size_t index) const;
    // A port that ended with an error of its own: one failed record.
    void failedPort(std::size_t index, std::string error);
    void update(std::size_t index, const std::function<void(PortStatus&)>& change);

    RolloutJob job_;
    RolloutServices services_;
    RecordSink& sink_;
    const StopFlag& stop_;
    UnitEnded unitEnded_;
    UnitPlan plan_;

    mutable std::mutex mutex_;  // the ports' states and the counts
    std::mutex sinkMutex_;      // the sink and unitEnded, one record at a time
    std::condition_variable portEnded_;
    std::vector<std::unique_ptr<PortState>> ports_;
    int running_ = 0;
    RolloutCounts counts_;
    std::vector<std::thread> threads_;
};

// The record's error for a unit cut off by a stop: how far it got, and the name of the request
// to end that asked for it (platform/end_requests.h).
std::string interruptedText(int frames, int total, int signal);

}  // namespace talvo
