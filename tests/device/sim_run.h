// A programming run against the simulated keyboard on the test platform: COM1 and the keyboard
// interface both lead to simulated keyboards writing into one transcript.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device/sim_pc_keyboard.h"
#include "device/sim_serial_line.h"
#include "platform/serial_ports.h"
#include "support/programming_run.h"

namespace talvo::test {

// The port and keyboard factories capture this, so a SimRun has to stay where it was built. The
// platform pointers are set in the constructor body, once both members exist.
struct SimRun : ProgrammingRun {
    explicit SimRun(std::string options = {}, bool batch = true)
        : ProgrammingRun(batch), options_(std::move(options)) {
        t.ctx.platform.serial = &ports;
        t.ctx.platform.keyboard = &keyboard;
    }
    // Counts the transcript lines that begin with the prefix; rfind from position 0 can match only
    // there.
    std::size_t count(std::string_view prefix) const {
        std::size_t n = 0;
        for (const auto& l : transcript)
            n += l.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::string> transcript;
    // Null until COM1 is opened. The serial line owns the keyboard, so the pointer is good only as
    // long as that line lives.
    SimulatedKeyboard* serialDevice = nullptr;

  private:
    // Each call gives a new keyboard with its own frame count. Text that does not parse falls back
    // to the default options, so an option string must be valid to have an effect.
    std::unique_ptr<SimulatedKeyboard> make() {
        auto parsed = parseSimOptions(options_);
        return std::make_unique<SimulatedKeyboard>(
            parsed.options.value_or(SimOptions{}),
            [this](std::string_view l) { transcript.emplace_back(l); });
    }
    std::string options_;

  public:
    ComPorts ports{[this](int port, const LineSettings&) -> std::unique_ptr<SerialLine> {
        if (port != 0) return nullptr;
        std::shared_ptr<SimulatedKeyboard> k = make();
        serialDevice = k.get();
        return std::make_unique<SimSerialLine>(std::move(k), t.tp.clock);
    }};
    SimPcKeyboard keyboard{[this] { return make(); }, t.tp.clock};
};

}  // namespace talvo::test
