// kbdtool program: one setup into many keyboards, through several ports at once and unit after
// unit, with a record of every unit.
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kbdtool_port_names.h"
#include "kbdtool_rollout_commands.h"
#include "kbdtool_support.h"
#include "platform/clock.h"
#include "platform/end_requests.h"
#include "platform/environment.h"
#include "platform/sha256.h"
#include "platform/terminal_size.h"
#include "rollout/progress_text.h"
#include "rollout/report_file.h"
#include "rollout/rollout.h"
#include "rollout/unit_plan.h"

namespace talvo::kbdtool {

namespace {

// How often the terminal's progress lines are brought up to date.
constexpr std::uint32_t kRedrawMs = 200;

int usage(const std::string& message) {
    std::fprintf(stderr, "kbdtool: %s\n", message.c_str());
    return kExitUsage;
}

// Flushed at each call, so that a unit's line reaches a pipe or file at once instead of waiting in
// the stdio buffer.
void writeOut(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// The ports of --port, each device once and the keyboard interface alone; what is wrong with
// them, empty when nothing is.
std::string namePorts(const Environment& env, const std::vector<std::string>& texts,
                      std::vector<NamedPort>& named) {
    std::set<std::string> devices;
    for (const std::string& text : texts) {
        std::string error;
        const std::optional<NamedPort> port = namePort(env, text, error);
        if (!port) return "--port: " + error;
        // The same device under two names would take the same keyboard twice.
        const std::string key = port->simulated ? port->name : port->device;
        // The insert fails when the key is already there. If COM1 and a path given by hand both
        // resolve to the same device string, the second one is refused.
        if (!devices.insert(key).second) return "--port " + text + ": that port is named twice";
        named.push_back(*port);
    }
    // Tested after all ports are resolved, so the keyboard interface is refused beside others
    // wherever it stands in the list.
    if (named.size() > 1) {
        for (const NamedPort& p : named)
            if (p.keyboardInterface)
                return "--port KBD: the keyboard interface is one per machine; name it alone";
    }
    return {};
}

}  // namespace

// Whatever can refuse the run is settled before the rollout starts. The report is opened only
// after the setup has been read and found programmable, so a rejected setup leaves no new report
// file behind. Wrong ports or a wrong report name give kExitUsage, the later refusals
// kExitFailure.
int runProgram(FileSystem& fs, const ProgramOptions& o) {
    SystemEnvironment env;
    std::vector<NamedPort> named;
    if (const std::string wrong = namePorts(env, o.ports, named); !wrong.empty())
        return usage(wrong);
    std::optional<ReportFormat> format;
    if (!o.report.empty()) {
        format = reportFormatFor(o.report);
        if (!format) return usage("--report " + o.report + ": the name must end in .csv or .jsonl");
    }

    RolloutJob job;
    std::string error;
    std::vector<std::string> errors;
    std::size_t leftOut = 0;
    if (!readSetups(fs, {o.setupFile}, job.setup, errors, leftOut)) return failAll(errors, leftOut);
    std::string bytes;
    if (!readInput(fs, o.setupFile, bytes, error)) return fail(error);
    // The first port can speak for all: the command line requires at least one, and namePorts lets
    // the keyboard interface through only when it is alone.
    if (const std::string why = whyNotProgrammable(job.setup, named.front().keyboardInterface);
        !why.empty())
        return fail(o.setupFile + ": " + toTerminal(why) + "; nothing sent");
    job.setupName = o.setupFile;
    try {
        job.setupSha256 = sha256Hex(bytes);
    } catch (const std::runtime_error& e) {
        // The system's cryptography failed: no record may name a digest it did not give.
        return fail(o.setupFile + ": " + e.what() + "; nothing sent");
    }
    // No number means no limit, which is what --repeat asks for; otherwise the count applies to
    // each port.
    job.units = o.repeat ? std::nullopt : std::optional<int>(o.units);
    job.waitSeconds = static_cast<std::int16_t>(o.waitSeconds);

    // Without --report a NoReport stands in, so the rollout can take its sink by reference in both
    // cases.
    std::unique_ptr<RecordSink> sink = std::make_unique<NoReport>();
    if (format) {
        std::string reason;
        auto file = ReportFile::open(o.report, *format, reason);
        if (!file) return fail(o.report + ": cannot be written: " + reason);
        sink = std::move(file);
    }

    SystemSerialDevices serialDevices;
    std::set<std::string> warned;
    std::mutex warnMutex;
    // A message is printed the first time its exact text comes up, so several ports with the same
    // trouble give one line. The lock covers both the set and the print, for callers on different
    // threads.
    const Warn warn = [&](const std::string& message) {
        std::lock_guard lock(warnMutex);
        if (warned.insert(message).second) std::fprintf(stderr, "kbdtool: %s\n", message.c_str());
    };
    // The ports are built with serialDevices, env and warn, which are declared before the rollout
    // and therefore outlive it.
    for (const NamedPort& p : named)
        job.ports.push_back(rolloutPort(p, serialDevices, env, warn));

    RolloutServices services;
    services.makeClock = [] { return std::make_unique<RealClock>(); };
    services.utcNowMs = [] {
        using namespace std::chrono;
        return static_cast<std::int64_t>(
            duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    };

    // A closed standard output ends no run; a request to end (a signal, Ctrl-C) ends every
    // port's unit first.
    StopFlag stop;
    // From here a request to end reaches the local stop flag by pointer. The routing must be
    // undone before this function returns, as is done after the last redraw.
    routeEndRequests(&stop);

    const bool terminal = standardOutputIsTerminal();
    std::mutex outMutex;
    // The job is moved in here, so the ports are read through rollout.job() from now on. The
    // callback uses outMutex and terminal, which must outlive the rollout. On a terminal it prints
    // nothing, because the progress lines show the units there; elsewhere it writes one line for
    // each record.
    Rollout rollout(std::move(job), std::move(services), *sink, stop,
                    [&](const UnitRecord& record) {
                        if (terminal) return;
                        std::lock_guard lock(outMutex);
                        writeOut(unitLine(record) + "\n");
                    });
    std::size_t nameWidth = 0;
    for (const RolloutPort& p : rollout.job().ports)
        nameWidth = std::max(nameWidth, p.name.size());
    ProgressBoard board;
    // The width is asked for at each draw, so a resized terminal is followed. The status list and
    // the job's ports are matched by index and must keep the same order.
    const auto redraw = [&] {
        const int width = standardOutputColumns();
        std::vector<std::string> lines;
        const std::vector<PortStatus> status = rollout.status();
        for (std::size_t i = 0; i < status.size(); ++i)
            lines.push_back(
                portLine(rollout.job().ports[i].name, nameWidth, status[i], rollout.plan(), width));
        writeOut(board.draw(lines));
    };

    rollout.start();
    // On a terminal each wait lasts at most kRedrawMs, and a wait that ends with work still
    // running is followed by a redraw. Without a terminal there is nothing to animate, so the wait
    // has no time limit.
    while (!rollout.waitUntilDone(terminal ? kRedrawMs : kWaitForever))
        redraw();
    // The loop ends without drawing once the work is done, so this draw is what shows the final
    // state of each port.
    if (terminal) redraw();
    routeEndRequests(nullptr);

    const RolloutCounts counts = rollout.counts();
    // The summary goes to standard error, which keeps the unit lines on standard output free of
    // other text.
    std::fprintf(stderr, "%s\n", summaryText(counts).c_str());
    if (counts.recordsLost > 0)
        std::fprintf(stderr, "kbdtool: %s: %d record%s not written: %s\n", o.report.c_str(),
                     counts.recordsLost, counts.recordsLost == 1 ? "" : "s",
                     counts.lostReason.c_str());
    std::fflush(stderr);
    // Ending by the signal comes last, after the summary and any lost records have been written
    // and flushed.
    if (stop.signal() != 0) endByRequest(stop.signal());
    // One failed unit or one lost record is enough for kExitFailure, however many others went
    // well.
    return counts.failed > 0 || counts.recordsLost > 0 ? kExitFailure : kExitOk;
}

}  // namespace talvo::kbdtool
