// A programming run against the simulated keyboard on the test platform: COM1 and the keyboard
// interface both lead to simulated keyboards writing into one transcript.
#pragma once

#include <string>
#include <vector>

#include "core/messages.h"
#include "device/sim_pc_keyboard.h"
#include "device/sim_serial_line.h"
#include "link/link_test_fakes.h"
#include "link/program_keyboard.h"
#include "support/test_platform.h"

namespace talvo::test {

struct SimRun {
    explicit SimRun(std::string options = {}, bool batch = true) : t(batch), options_(options) {
        t.ctx.platform.serial = &ports;
        t.ctx.platform.keyboard = &keyboard;
    }
    void makeInteractive() {
        t.ctx.options.batchMode = false;
        t.ctx.ui = &uiServices;
    }
    Context& ctx() { return t.ctx; }
    KeyboardSetup& setup() { return t.ctx.setup; }
    // The console lines, the open one last (ended by the batch flow in a real run).
    std::vector<std::string> lines() {
        t.tp.console.finish();
        return t.tp.lines();
    }
    // Runs the setup's programming sequence; the exit code a batch error ends it with, else 0.
    int run(ProgrammingUi* ui = nullptr) {
        try {
            programKeyboard(t.ctx, ui);
            return 0;
        } catch (const ProgramExit& e) {
            return e.code;
        }
    }
    std::size_t count(std::string_view prefix) const {
        std::size_t n = 0;
        for (const auto& l : transcript)
            n += l.rfind(prefix, 0) == 0;
        return n;
    }

    TestContext t;
    std::vector<std::string> transcript;
    SimulatedKeyboard* serialDevice = nullptr;
    RecordingUiServices uiServices;
    RecordingProgrammingUi programmingUi;

  private:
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
