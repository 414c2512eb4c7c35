// talvo: the keyboard programming utility.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/startup.h"
#include "device/link_backends.h"
#include "keys/keys_file_import.h"
#include "link/program_keyboard.h"
#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/speaker.h"
#include "ui/interactive_program.h"

int main(int argc, char** argv) {
    using namespace talvo;
    RealClock clock;
    TextConsole console(
        [](std::string_view bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            std::fflush(stdout);
        },
        ::isatty(STDOUT_FILENO) == 1);
    auto speaker = makeSystemSpeaker();
    PosixFileSystem files({}, true);
    SystemEnvironment environment;
    const Warn warn = [](const std::string& message) {
        std::fprintf(stderr, "talvo: %s\n", message.c_str());
    };
    // COM1 to COM4 from TALVO_COM1 to TALVO_COM4, the keyboard interface from TALVO_KBD.
    auto serial = makeSerialPorts(environment, clock, warn);
    auto keyboard = makePcKeyboard(environment, clock, warn, STDIN_FILENO);

    Platform platform;
    platform.clock = &clock;
    platform.console = &console;
    platform.speaker = speaker.get();
    platform.files = &files;
    platform.environment = &environment;
    platform.serial = serial.get();
    platform.keyboard = keyboard.get();
    SystemCommandInterpreter interpreter(environment);
    platform.shell = &interpreter;
    Context ctx(platform);

    std::vector<std::string> parameters;
    for (int i = 1; i < argc; ++i)
        parameters.push_back(cp437::fromUtf8(argv[i]));

    StartupParts parts;
    parts.importKeysFile = importKeysFile;
    parts.programKeyboard = [](Context& c) { programKeyboard(c, nullptr); };
    // Without TALVO_KBD the PC keyboard is the terminal the interactive program reads.
    const bool terminalKeyboard = !environment.get("TALVO_KBD").has_value();
    parts.createApplication = [terminalKeyboard](Context& c) {
        return makeTerminalProgram(c, terminalKeyboard);
    };
    const int code = runTalvo(ctx, parameters, parts);
    console.finish();
    return code;
}
