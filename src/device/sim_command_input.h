// kbdsim's commands (device/sim_commands.h) from its standard input, served beside the serial
// line: each line answered with one line, the keys a command types sent to the terminal the
// keyboard types into.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "device/keyboard_typing.h"
#include "device/serial_server.h"
#include "device/simulated_keyboard.h"
#include "platform/clock.h"
#include "platform/line_input.h"

namespace talvo {

class SimCommandInput final : public ServeCommands {
  public:
    // One answer line (UTF-8, without its line end).
    using Answer = std::function<void(std::string_view line)>;
    // Types keystrokes into the PC; false when they could not be typed. Null: the keyboard is
    // connected to no terminal to type into.
    using Typist = std::function<bool(const std::vector<TimedKeystroke>& keys)>;

    SimCommandInput(LineInput& input, const SimulatedKeyboard& keyboard, Answer answer,
                    Typist typist)
        : input_(input),
          keyboard_(keyboard),
          answer_(std::move(answer)),
          typist_(std::move(typist)) {}

    const WakeUp* wakeUp() const override { return input_.wakeUp(); }
    bool holdServing() const override { return !input_.fromTerminal(); }
    void take() override;
    // Runs one command line (UTF-8) and answers it.
    void run(std::string_view line);

  private:
    LineInput& input_;
    const SimulatedKeyboard& keyboard_;
    Answer answer_;
    Typist typist_;
};

// Sends keystrokes to a terminal as the bytes it would send for them, each at its time after
// the start (keys closer together than the terminal could tell apart go in one piece);
// keystrokes no terminal sends (a lone Shift) are left out. False when `send` failed.
bool typeIntoTerminal(const std::vector<TimedKeystroke>& keys, Clock& clock,
                      const std::function<bool(std::string_view bytes)>& send);

}  // namespace talvo
