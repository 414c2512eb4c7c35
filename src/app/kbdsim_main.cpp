// kbdsim: the simulated programmable keyboard on a pseudo-terminal. Prints the slave device's
// path on its first line; TALVO_COMn set to that path programs it over a termios serial line.
// Commands on its standard input ask what a key types, or have it type into a tmux pane.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "device/link_backends.h"
#include "device/serial_server.h"
#include "device/sim_command_input.h"
#include "platform/clock.h"
#include "platform/line_input.h"
#include "platform/process_signals.h"
#include "platform/pseudo_terminal.h"
#include "platform/tmux_keys.h"

int main(int argc, char** argv) {
    using namespace talvo;
    CLI::App app{"The simulated programmable keyboard on a pseudo-terminal.", "kbdsim"};
    std::string transcript, version, fail, nak, badecho, corners, language, tmuxPane, units, swap;
    bool keep = false;
    app.add_option("--transcript", transcript, "write every frame received to FILE")
        ->option_text("FILE");
    app.add_option("--version", version, "ROM version answered to V (0 to 9, or none)")
        ->option_text("N|none");
    app.add_option("--fail", fail, "the N-th frame gets no answer")->option_text("N");
    app.add_option("--nak", nak, "the N-th frame is answered with -")->option_text("N");
    app.add_option("--badecho", badecho, "keyboard interface: the N-th echo is wrong")
        ->option_text("N");
    app.add_option("--corners", corners, "keyboard interface: signature delay in ms, or never")
        ->option_text("MS|never");
    app.add_option("--units", units, "keyboards programmed one after another (default 1)")
        ->option_text("N");
    app.add_option("--swap", swap,
                   "after each unit's end frame, silent for MS ms, then a new unit answers "
                   "(default 1000)")
        ->option_text("MS");
    app.add_flag("--keep", keep, "serve until killed, not only until the end frame");
    app.add_option("--language", language,
                   "national layout of the PC it types into and names keys for (0 USA to 8)")
        ->option_text("N");
    app.add_option("--tmux", tmuxPane, "the tmux pane the type and swipe commands type into")
        ->option_text("PANE");
    CLI11_PARSE(app, argc, argv);

    std::string options;
    const auto add = [&](const char* key, const std::string& value) {
        if (value.empty()) return;
        if (!options.empty()) options += ',';
        options += std::string(key) + "=" + value;
    };
    add("transcript", transcript);
    add("version", version);
    add("fail", fail);
    add("nak", nak);
    add("badecho", badecho);
    add("corners", corners);
    add("language", language);
    add("units", units);
    add("swap", swap);

    bool warned = false;
    const Warn warn = [&](const std::string& message) {
        std::fprintf(stderr, "kbdsim: %s\n", message.c_str());
        warned = true;
    };
    auto keyboard = makeSimulatedKeyboard(options, warn);
    RealClock clock;  // the swaps between units, and the keys it types
    if (keyboard) keyboard->setClock(&clock);
    // One transcript for kbdsim's whole life, however many runs it serves.
    if (keyboard) startTranscript(*keyboard, warn);
    if (!keyboard || warned) return 2;
    auto pty = PseudoTerminal::open();
    if (!pty) {
        std::fputs("kbdsim: cannot open a pseudo-terminal\n", stderr);
        return 1;
    }
    std::printf("%s\n", pty->slavePath().c_str());
    std::fflush(stdout);
    // Commands come on standard input while it is open (a job in the background reads none).
    ignoreBackgroundRead();
    const std::unique_ptr<LineInput> input = LineInput::standardInput();
    SimCommandInput::Typist typist;
    if (!tmuxPane.empty()) {
        typist = [&](const std::vector<TimedKeystroke>& keys) {
            return typeIntoTerminal(keys, clock, [&](std::string_view bytes) {
                return typeIntoTmuxPane(tmuxPane, bytes);
            });
        };
    }
    SimCommandInput commands(
        *input, *keyboard,
        [](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        },
        typist);
    const int code = serveSerial(*pty, *keyboard, keep, &commands);
    keyboard->endOfInput();
    return code;
}
