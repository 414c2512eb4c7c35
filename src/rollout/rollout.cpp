/*
 * Programs keyboards on several ports at once, one thread per port. Each thread runs runPort,
 * which sets up the port's devices and context, programs unit after unit and waits between them
 * for the keyboard to be changed. Every ended unit goes through keep, which counts it, writes its
 * record and tells the caller. mutex_ guards the states and counts that status and counts copy
 * out; sinkMutex_ lets one record at a time be written. The frame counts are atomics, which the
 * threads raise without a lock.
 */
#include "rollout/rollout.h"

#include "core/context.h"
#include "core/messages.h"
#include "link/keyboard_link.h"
#include "link/program_keyboard.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/end_requests.h"
#include "platform/stoppable_clock.h"
#include "rollout/port_words.h"
#include "rollout/watched_link.h"

namespace talvo {
namespace {

// The version query's cadence while the next keyboard is awaited.
constexpr std::uint64_t kAskEveryMs = 1000;

}  // namespace

std::string interruptedText(int frames, int total, int signal) {
    const std::string name = endRequestName(signal);
    std::string text = name.empty() ? "interrupted" : "interrupted by " + name;
    // With no frame sent nothing was programmed, so the text can say that the keyboard is
    // unchanged.
    if (frames == 0) return text + " before the first frame: the keyboard is unchanged";
    return text + " after " + std::to_string(frames) + " of " + std::to_string(total) +
           " frames: the keyboard holds part of the setup";
}

// What one port's thread works with.
struct Rollout::PortRun {
    PortRun(std::size_t i, const RolloutPort& p, Clock& c)
        : index(i), port(p), clock(c), console([](std::string_view) {}, false) {
        platform.clock = &clock;
        platform.console = &console;
    }
    std::size_t index;
    const RolloutPort& port;
    Clock& clock;
    TextConsole console;  // a batch run in quiet mode writes nothing; nothing reads it
    Platform platform;
    std::unique_ptr<SerialLine> device;
    std::unique_ptr<WatchedLine> line;
    std::unique_ptr<ComPorts> ports;
    std::unique_ptr<PcKeyboard> keyboard;
    std::unique_ptr<WatchedPcKeyboard> watchedKeyboard;
    std::unique_ptr<Context> ctx;
    std::optional<int> nextRomVersion;  // what the next unit answered while it was awaited
};

Rollout::Rollout(RolloutJob job, RolloutServices services, RecordSink& sink, const StopFlag& stop,
                 UnitEnded unitEnded)
    : job_(std::move(job)),
      services_(std::move(services)),
      sink_(sink),
      stop_(stop),
      unitEnded_(std::move(unitEnded)) {
    job_.setup.clampKeyboardType();
    // The first port decides for the whole job: a single plan serves all ports.
    const bool keyboardInterface = !job_.ports.empty() && job_.ports.front().keyboardInterface();
    plan_ = planUnit(job_.setup, keyboardInterface);
    // Each state is held by pointer, as its atomic frame count can be neither copied nor moved.
    for (std::size_t i = 0; i < job_.ports.size(); ++i)
        ports_.push_back(std::make_unique<PortState>());
}

// A thread that is still joinable when destroyed would end the program. Nothing here asks the
// threads to stop, so this waits until they end by themselves or by the stop flag.
Rollout::~Rollout() {
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

void Rollout::start() {
    {
        std::lock_guard lock(mutex_);
        // Set before the first thread starts, as a port that fails at once counts it down right
        // away.
        running_ = static_cast<int>(job_.ports.size());
    }
    for (std::size_t i = 0; i < job_.ports.size(); ++i)
        threads_.emplace_back([this, i] { runPort(i); });
}

bool Rollout::waitUntilDone(std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    const auto done = [this] { return running_ == 0; };
    if (ms == kWaitForever) {
        portEnded_.wait(lock, done);
        return true;
    }
    // False when the time ran out with ports still running.
    return portEnded_.wait_for(lock, std::chrono::milliseconds(ms), done);
}

std::vector<PortStatus> Rollout::status() const {
    std::lock_guard lock(mutex_);
    std::vector<PortStatus> all;
    for (const auto& p : ports_) {
        PortStatus s = p->status;
        // The status's own frame field is filled only in this copy; the running count lives in the
        // atomic beside it.
        s.frames = p->frames.load(std::memory_order_relaxed);
        all.push_back(std::move(s));
    }
    return all;
}

RolloutCounts Rollout::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void Rollout::update(std::size_t index, const std::function<void(PortStatus&)>& change) {
    std::lock_guard lock(mutex_);
    change(ports_[index]->status);
}

// Counts the record under mutex_, then writes it under sinkMutex_. Where both are held, sinkMutex_
// is taken first; taking them the other way round elsewhere could deadlock.
void Rollout::keep(UnitRecord record, std::size_t index) {
    {
        std::lock_guard lock(mutex_);
        PortStatus& s = ports_[index]->status;
        switch (record.result) {
            case UnitResult::ok:
                ++s.ok;
                ++counts_.ok;
                break;
            case UnitResult::failed:
                ++s.failed;
                ++counts_.failed;
                break;
            case UnitResult::interrupted:
                ++s.interrupted;
                ++counts_.interrupted;
                break;
        }
    }
    // The disk's flush and the output take their time: the other ports' states are not held
    // up meanwhile.
    std::lock_guard lock(sinkMutex_);
    const WriteResult written = sink_.write(record);
    if (!written) {
        std::lock_guard countsLock(mutex_);
        // Every lost record is counted, but only the first one's reason is kept.
        if (counts_.recordsLost++ == 0) counts_.lostReason = written.reason;
    }
    // Called with sinkMutex_ held and mutex_ free: calls come one at a time and may ask for status
    // or counts, but must not lead back into keep.
    if (unitEnded_) unitEnded_(record);
}

void Rollout::runPort(std::size_t index) {
    const RolloutPort& port = job_.ports[index];
    // An exception that left the thread would end the whole program; here it becomes a failed
    // record for this port, and the others go on. The port's devices are released at the end of
    // this block, before the port counts as ended.
    try {
        std::unique_ptr<Clock> base = services_.makeClock();
        StoppableClock clock(*base, stop_);
        PortRun run(index, port, clock);
        programUnits(run);
    } catch (const ProgramExit& e) {
        failedPort(index, cp437::toUtf8(e.message));
    } catch (const std::exception& e) {
        failedPort(index, std::string("internal error: ") + e.what());
    }
    std::lock_guard lock(mutex_);
    // An unusable port keeps its phase, so that its line goes on showing the problem.
    if (ports_[index]->status.phase != PortPhase::unusable)
        ports_[index]->status.phase = PortPhase::finished;
    --running_;
    portEnded_.notify_all();
}

UnitRecord Rollout::recordOf(std::size_t index) const {
    UnitRecord r;
    r.port = job_.ports[index].name;
    r.device = job_.ports[index].device;
    r.setup = job_.setupName;
    r.setupSha256 = job_.setupSha256;
    r.keyboardType = typeNumber(job_.setup.options.keyboardType);
    return r;
}

void Rollout::failedPort(std::size_t index, std::string error) {
    UnitRecord r = recordOf(index);
    // No unit ran, so the record starts and ends at the same moment.
    r.startedMs = r.endedMs = services_.utcNowMs();
    r.result = UnitResult::failed;
    r.error = std::move(error);
    keep(std::move(r), index);
}

void Rollout::programUnits(PortRun& run) {
    const RolloutPort& port = run.port;
    std::atomic<int>& frames = ports_[run.index]->frames;
    if (port.keyboardInterface()) {
        run.keyboard = port.keyboard(run.clock);
        run.watchedKeyboard = std::make_unique<WatchedPcKeyboard>(*run.keyboard, stop_, frames);
        run.platform.keyboard = run.watchedKeyboard.get();
    } else {
        OpenedLine opened = port.open(run.clock, stop_);
        if (!opened.line) {
            const std::string words = deviceText(opened.check);
            update(run.index, [&](PortStatus& s) {
                s.phase = PortPhase::unusable;
                s.problem = words;
                s.unit = 1;
            });
            failedPort(run.index, words);
            return;
        }
        run.device = std::move(opened.line);
        run.line = std::make_unique<WatchedLine>(*run.device, stop_, frames);
        // Every initialisation of the port (each unit's run) gets the device the port holds.
        const int biosPort = port.link - 1;
        run.ports = std::make_unique<ComPorts>(
            [&run, biosPort](int p, const LineSettings&) -> std::unique_ptr<SerialLine> {
                if (p != biosPort) return nullptr;
                return std::make_unique<BorrowedLine>(*run.line);
            });
        run.platform.serial = run.ports.get();
    }
    run.ctx = std::make_unique<Context>(run.platform);
    RunOptions& o = run.ctx->options;
    o.batchMode = true;
    o.quietMode = true;
    o.linkPort = port.link;
    o.commandLinePort = port.link;
    o.portFromCommandLine = true;
    o.waitSeconds = job_.waitSeconds;

    // Without a number of units the loop goes on until a stop is requested or the wait for the
    // next unit gives up.
    for (int unit = 1; !job_.units || unit <= *job_.units; ++unit) {
        if (stop_.requested()) break;
        if (unit > 1 && !port.keyboardInterface() && !waitForNextUnit(run)) break;
        // Asked again because the wait above can last long, and a stop may have come just as a
        // keyboard answered.
        if (stop_.requested()) break;
        // Over the keyboard interface the next unit is there when its program mode comes.
        while (!programUnit(run, unit) && !stop_.requested()) {
            update(run.index, [](PortStatus& s) { s.phase = PortPhase::nextWait; });
        }
    }
}

// Programs one unit and keeps its record. False means that no keyboard was there yet: nothing is
// recorded, and the caller tries again with the same unit number.
bool Rollout::programUnit(PortRun& run, int unit) {
    Context& ctx = *run.ctx;
    // Every unit gets the setup as it was read: a run changes key codes and applies rules to it.
    ctx.setup = job_.setup;
    ctx.linkTimedOut = false;
    ctx.awaitingProgramMode = false;
    // Hands over the version that this keyboard gave while it was awaited. It is cleared below so
    // that it cannot pass to a later unit.
    if (run.line) run.line->startUnit(run.nextRomVersion);
    if (run.watchedKeyboard) run.watchedKeyboard->startUnit();
    run.nextRomVersion.reset();
    const std::uint64_t startMs = run.clock.nowMs();
    update(run.index, [&](PortStatus& s) {
        s.phase = PortPhase::programming;
        s.unit = unit;
        s.unitStartMs = static_cast<std::int64_t>(startMs);
    });

    UnitRecord r = recordOf(run.index);
    r.startedMs = services_.utcNowMs();
    r.unit = unit;
    std::optional<std::string> error;
    try {
        programKeyboard(ctx, nullptr);
    } catch (const ProgramExit& e) {
        error = cp437::toUtf8(e.message);
    }
    r.endedMs = services_.utcNowMs();
    r.seconds = static_cast<double>(run.clock.nowMs() - startMs) / 1000;
    if (run.line) r.romVersion = run.line->romVersion();
    r.frames = ports_[run.index]->frames.load(std::memory_order_relaxed);
    if (!error) {
        // Success is looked at before the stop flag: a unit that was completed counts as ok even
        // if a stop came during its last moments.
        r.result = UnitResult::ok;
    } else if (stop_.requested()) {
        r.result = UnitResult::interrupted;
        r.error = interruptedText(r.frames, plan_.frames, stop_.signal());
    } else {
        r.result = UnitResult::failed;
        r.error = *error;
        // A later unit over the keyboard interface whose program mode did not come in time has
        // not been plugged in yet.
        if (run.port.keyboardInterface() && unit > 1 && r.frames == 0) return false;
    }
    keep(std::move(r), run.index);
    return true;
}

// Waits until the programmed keyboard falls silent and then until one answers again. With the
// answers yes, yes, no, no, yes, the third query marks it as gone and the fifth ends the wait.
// False means a stop or a link that could not be selected.
bool Rollout::waitForNextUnit(PortRun& run) {
    Context& ctx = *run.ctx;
    update(run.index, [](PortStatus& s) { s.phase = PortPhase::unplugWait; });
    {
        KeyboardLink link(ctx, nullptr);
        if (!link.selectLink()) return false;
    }
    bool gone = false;
    for (;;) {
        const std::uint64_t asked = run.clock.nowMs();
        KeyboardLink link(ctx, nullptr);
        link.queryRomVersion();
        // Looked at before the answer is used, so that a query cut short by a stop is not taken
        // for an unplugged keyboard.
        if (stop_.requested()) return false;
        const bool answered = link.romVersion().has_value();
        if (!gone && !answered) {
            gone = true;
            update(run.index, [](PortStatus& s) { s.phase = PortPhase::nextWait; });
        } else if (gone && answered) {
            run.nextRomVersion = link.romVersion();
            return true;
        }
        const std::uint64_t now = run.clock.nowMs();
        // The pause counts from the start of the query: one that took 300 ms is followed by 700 ms
        // of waiting, and one that took a second or more by none.
        if (now < asked + kAskEveryMs)
            run.clock.delayMs(static_cast<std::uint32_t>(asked + kAskEveryMs - now));
    }
}

}  // namespace talvo
