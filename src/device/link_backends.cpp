#include "device/link_backends.h"

#include "device/sim_pc_keyboard.h"
#include "device/sim_serial_line.h"
#include "platform/line_file.h"
#include "platform/scripted_pc_keyboard.h"
#include "platform/system_services.h"

namespace talvo {
namespace {

// "sim" or "sim:OPTIONS": the options; nullopt for anything else.
std::optional<std::string> simOptions(const std::string& value) {
    if (value == "sim") return std::string();
    if (value.rfind("sim:", 0) == 0) return value.substr(4);
    return std::nullopt;
}

}  // namespace

PortChoice choosePort(const Environment& env, int port) {
    const std::string name = "TALVO_COM" + std::to_string(port + 1);
    const auto value = env.get(name);
    PortChoice c;
    if (!value || value->empty()) {
        c.path = defaultSerialDevice(port);
    } else if (auto options = simOptions(*value)) {
        c.simulated = true;
        c.options = *options;
    } else {
        c.path = *value;
    }
    return c;
}

SimulatedKeyboard::Transcript openTranscript(const std::string& path, const Warn& warn) {
    if (path.empty()) return {};
    std::shared_ptr<LineFile> file = LineFile::create(path);
    if (!file) {
        if (warn) warn("cannot create the transcript " + path);
        return {};
    }
    return [file](std::string_view line) { file->writeLine(line); };
}

std::unique_ptr<SimulatedKeyboard> makeSimulatedKeyboard(std::string_view options,
                                                         const Warn& warn) {
    SimOptionsParse parsed = parseSimOptions(options);
    if (!parsed.options) {
        if (warn) warn(parsed.error);
        return nullptr;
    }
    return std::make_unique<SimulatedKeyboard>(*parsed.options, nullptr);
}

void startTranscript(SimulatedKeyboard& keyboard, const Warn& warn) {
    keyboard.setTranscript(openTranscript(keyboard.options().transcript, warn));
}

std::unique_ptr<SerialPorts> makeSerialPorts(const Environment& env, Clock& clock, Warn warn) {
    std::array<PortChoice, 4> table;
    for (int port = 0; port < 4; ++port)
        table[static_cast<std::size_t>(port)] = choosePort(env, port);
    // A simulated keyboard stays the same across the port's openings, like a device on a cable:
    // its memory goes on; its transcript starts afresh at each opening (the previous line,
    // closed first, has written its last bytes to the previous one).
    auto simulated = std::make_shared<std::array<std::shared_ptr<SimulatedKeyboard>, 4>>();
    return std::make_unique<ComPorts>(
        [table, simulated, &clock, warn](
            int port, const LineSettings& settings) -> std::unique_ptr<SerialLine> {
            const PortChoice& c = table[static_cast<std::size_t>(port)];
            if (c.simulated) {
                auto& kbd = (*simulated)[static_cast<std::size_t>(port)];
                if (!kbd) kbd = makeSimulatedKeyboard(c.options, warn);
                if (!kbd) return nullptr;
                startTranscript(*kbd, warn);
                return std::make_unique<SimSerialLine>(kbd, clock);
            }
            // A port that cannot be opened is one the BIOS does not know: the program's own
            // message follows.
            return openSerialDevice(c.path, settings);
        });
}

std::unique_ptr<PcKeyboard> makePcKeyboard(const Environment& env, Clock& clock, Warn warn,
                                           PcKeyboard* userKeys) {
    const std::string value = env.get("TALVO_KBD").value_or("");
    if (auto options = simOptions(value)) {
        // Options are checked now; a wrong one leaves a keyboard that types nothing.
        const SimOptionsParse parsed = parseSimOptions(*options);
        if (!parsed.options) {
            if (warn) warn(parsed.error);
            if (userKeys) return nullptr;
            return std::make_unique<IdlePcKeyboard>(clock);
        }
        return std::make_unique<SimPcKeyboard>(
            [options = *options, warn] { return makeSimulatedKeyboard(options, warn); }, clock,
            userKeys, [warn](SimulatedKeyboard& k) { startTranscript(k, warn); });
    }
    if (value.rfind("evdev:", 0) == 0)
        return openEvdevKeyboard(value.substr(6), clock, std::move(warn), userKeys);
    if (!value.empty() && warn) warn("unknown keyboard backend TALVO_KBD=" + value);
    return nullptr;
}

}  // namespace talvo
