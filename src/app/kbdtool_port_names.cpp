/*
 * Turns port names from the command line into NamedPort values, and those into the RolloutPort a
 * rollout works with. Both namePort and listedPorts build COM ports through comPort, so a port
 * typed by the user and a listed one resolve to the same device. Nothing is opened while naming:
 * rolloutPort only stores functions that open the line or keyboard when called. Those functions
 * keep references to the devices or the environment, which must outlive them.
 */
#include "kbdtool_port_names.h"

#include <algorithm>
#include <cctype>

#include "core/run_options.h"
#include "device/sim_serial_line.h"
#include "platform/system_services.h"

namespace talvo::kbdtool {
namespace {

// The ports a TALVO_COMn may name; the last port a system names (Windows: COM256).
constexpr int kLastListedCom = 99;
// Bounds both what namePort accepts and how far listedPorts counts.
constexpr int kLastCom = 256;

std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The variable is recorded only when it is set and not empty, so an empty one leaves the field
// blank.
NamedPort comPort(const Environment& env, int n) {
    NamedPort p;
    p.name = "COM" + std::to_string(n);
    p.number = n;
    // choosePort counts from zero: COM3 asks for index 2.
    const PortChoice choice = choosePort(env, n - 1);
    if (env.get("TALVO_COM" + std::to_string(n)).value_or("").size() > 0)
        p.variable = "TALVO_COM" + std::to_string(n);
    p.simulated = choice.simulated;
    p.simOptions = choice.options;
    p.device =
        choice.simulated ? (choice.options.empty() ? "sim" : "sim:" + choice.options) : choice.path;
    return p;
}

}  // namespace

std::uint8_t NamedPort::link() const {
    // Tested first, because the keyboard interface has number 0 and would otherwise be given link
    // 1.
    if (keyboardInterface) return kRolloutKeyboardLink;
    return static_cast<std::uint8_t>(number >= 1 && number <= 4 ? number : 1);
}

std::optional<NamedPort> namePort(const Environment& env, std::string_view text,
                                  std::string& error) {
    // The upper-case copy serves only to recognise KBD and COMn; a device path is kept as typed,
    // since case can matter in it.
    const std::string u = upper(text);
    if (u == "KBD") {
        NamedPort p;
        p.name = "KBD";
        p.device = "keyboard interface";
        p.keyboardInterface = true;
        return p;
    }
    if (namesDevicePath(text)) {
        NamedPort p;
        p.name = std::string(text);
        p.device = std::string(text);
        return p;
    }
    // At most six characters leave at most three digits, so stoi cannot overflow. COM0, COM07 and
    // COM257 are refused; com12 is accepted and becomes COM12.
    if (u.size() > 3 && u.compare(0, 3, "COM") == 0 &&
        u.find_first_not_of("0123456789", 3) == std::string::npos && u.size() <= 6 && u[3] != '0' &&
        std::stoi(u.substr(3)) <= kLastCom)
        return comPort(env, std::stoi(u.substr(3)));
    error = "'" + std::string(text) + "' is no port: COM1, COM2, ..., KBD, or a device path";
    return std::nullopt;
}

// Counting upwards gives each port once and in order, even when it is both named and present. With
// TALVO_COM7 set and 12 present, the list is COM1 to COM4, COM7 and COM12.
std::vector<NamedPort> listedPorts(const Environment& env, const std::vector<int>& present) {
    std::vector<NamedPort> ports;
    for (int n = 1; n <= kLastCom; ++n) {
        const bool named =
            n <= kLastListedCom && !env.get("TALVO_COM" + std::to_string(n)).value_or("").empty();
        if (n > 4 && !named && std::find(present.begin(), present.end(), n) == present.end())
            continue;
        ports.push_back(comPort(env, n));
    }
    return ports;
}

RolloutPort rolloutPort(const NamedPort& named, SerialDevices& devices, const Environment& env,
                        Warn warn) {
    RolloutPort port;
    port.name = named.name;
    port.device = named.device;
    port.link = named.link();
    if (named.keyboardInterface) {
        // A keyboard from makePcKeyboard is preferred; when it gives none, the batch keyboard
        // takes its place.
        port.keyboard = [&env, warn](Clock& clock) -> std::unique_ptr<PcKeyboard> {
            if (auto backend = makePcKeyboard(env, clock, warn, nullptr)) return backend;
            return makeBatchKeyboard(clock, env);
        };
    } else if (named.simulated) {
        // The options are copied into the function, so it does not depend on the NamedPort still
        // existing when the line is opened.
        port.open = [options = named.simOptions, warn](Clock& clock, const StopFlag&) {
            OpenedLine opened;
            std::shared_ptr<SimulatedKeyboard> keyboard = makeSimulatedKeyboard(options, warn);
            if (!keyboard) {
                opened.check = DeviceCheck::other("wrong simulator options");
                return opened;
            }
            // Has to happen before the next step, which moves the keyboard into the line and
            // leaves this pointer empty.
            startTranscript(*keyboard, warn);
            opened.line = std::make_unique<SimSerialLine>(std::move(keyboard), clock);
            return opened;
        };
    } else {
        // The serial parameters are the defaults of a fresh RunOptions. The stop flag is handed on
        // by address, so it must live for as long as the opening needs it.
        port.open = [&devices, path = named.device](Clock&, const StopFlag& stop) {
            return devices.open(path, decodeSerialParameters(RunOptions{}.serialParameters), &stop);
        };
    }
    return port;
}

}  // namespace talvo::kbdtool
