// kbdtool ports: COM1 to COM4 (and each further TALVO_COMn, and each further port the system
// has), the device each one is and what stands in its way; with --probe what the keyboard on it
// answers to the version query.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/run_options.h"
#include "device/sim_serial_line.h"
#include "kbdtool_port_names.h"
#include "kbdtool_rollout_commands.h"
#include "kbdtool_support.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "rollout/port_probe.h"
#include "rollout/port_words.h"

namespace talvo::kbdtool {

namespace {

// The probed flag tells "asked without an answer" from "not asked", since romVersion is empty in
// both cases. A simulated port gets no device check in runPorts and keeps the default DeviceCheck
// unless the probe replaces it.
struct PortReport {
    NamedPort port;
    DeviceCheck check;
    bool probed = false;
    std::optional<int> romVersion;

    // A failed check comes before everything else, so a port that passed the first check but could
    // not be opened for the probe shows that reason. A probe's result then hides the words
    // "simulated keyboard".
    std::string text() const {
        if (!check.ok()) return deviceText(check);
        if (probed) return probeText(romVersion);
        return port.simulated ? "simulated keyboard" : deviceText(check);
    }
    std::string_view state() const {
        if (!check.ok()) return deviceState(check);
        if (probed) return probeState(romVersion);
        return port.simulated ? "simulated" : deviceState(check);
    }
};

// Opens the port and asks; a port that cannot be opened keeps the reason.
void probe(PortReport& r, SerialDevices& devices) {
    // Each probe has a clock of its own, because probes run on separate threads. It is declared
    // before the line that receives it and so is destroyed after it.
    RealClock clock;
    const LineSettings settings = decodeSerialParameters(RunOptions{}.serialParameters);
    std::unique_ptr<SerialLine> line;
    if (r.port.simulated) {
        auto keyboard = makeSimulatedKeyboard(r.port.simOptions, nullptr);
        if (!keyboard) {
            r.check = DeviceCheck::other("wrong simulator options");
            return;
        }
        line = std::make_unique<SimSerialLine>(std::move(keyboard), clock);
    } else {
        OpenedLine opened = devices.open(r.port.device, settings, nullptr);
        if (!opened.line) {
            r.check = opened.check;
            return;
        }
        line = std::move(opened.line);
    }
    // Set only once a line is open; the early returns above leave it false, and such a port gets
    // no rom_version in the JSON.
    r.probed = true;
    r.romVersion = askRomVersion(*line, clock);
}

}  // namespace

int runPorts(const PortsOptions& o) {
    SystemEnvironment env;
    SystemSerialDevices devices;
    std::vector<PortReport> reports;
    for (const NamedPort& p : listedPorts(env, systemComPorts())) {
        PortReport r;
        r.port = p;
        if (!p.simulated) r.check = devices.check(p.device);
        reports.push_back(std::move(r));
    }
    if (o.probe) {
        // Each port's question takes up to a second: they are asked at once.
        std::vector<std::thread> asking;
        // Each thread holds a reference into reports, so the vector must not grow or move until
        // all are joined. A thread writes only to its own report, while devices is shared between
        // them.
        for (PortReport& r : reports)
            if (r.check.ok()) asking.emplace_back([&r, &devices] { probe(r, devices); });
        // Joining must come before the reports are read below, and before the vector goes:
        // destroying a thread that is still joinable terminates the program.
        for (std::thread& t : asking)
            t.join();
    }

    if (o.json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const PortReport& r : reports) {
            nlohmann::ordered_json j;
            j["port"] = r.port.name;
            j["device"] = r.port.device;
            j["variable"] = r.port.variable.empty() ? nlohmann::ordered_json(nullptr)
                                                    : nlohmann::ordered_json(r.port.variable);
            j["state"] = r.state();
            j["description"] = r.text();
            if (r.check.problem == DeviceProblem::noPermission && !r.check.group.empty())
                j["group"] = r.check.group;
            if (r.check.problem == DeviceProblem::busy && r.check.holderPid > 0)
                j["pid"] = r.check.holderPid;
            // A missing rom_version means the port was not asked; null means it was asked and gave
            // no version.
            if (r.probed)
                j["rom_version"] = r.romVersion ? nlohmann::ordered_json(*r.romVersion)
                                                : nlohmann::ordered_json(nullptr);
            list.push_back(std::move(j));
        }
        // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8, for instance
        // in a device path, where the default handler would throw and lose the whole list.
        std::cout << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  << "\n";
        return kExitOk;
    }
    // Widths are counted in bytes, with two spaces after the longest entry. With COM1 and COM10
    // nameWidth is 5, so COM1 is followed by 5 + 2 - 4 = 3 spaces and COM10 by 2.
    std::size_t nameWidth = 0, deviceWidth = 0;
    for (const PortReport& r : reports) {
        nameWidth = std::max(nameWidth, r.port.name.size());
        deviceWidth = std::max(deviceWidth, r.port.device.size());
    }
    for (const PortReport& r : reports) {
        std::string line = r.port.name;
        line.append(nameWidth + 2 - r.port.name.size(), ' ');
        line += r.port.device;
        line.append(deviceWidth + 2 - r.port.device.size(), ' ');
        std::cout << line << r.text() << "\n";
    }
    return kExitOk;
}

}  // namespace talvo::kbdtool
