// talvo: the keyboard programming utility.
#include <cstdio>
#include <set>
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
#include "platform/system_services.h"
#include "ui/check_program.h"
#include "ui/interactive_program.h"

int main(int argc, char** argv) {
    using namespace talvo;
    // A closed standard output or a file-size limit makes writes fail, not the program end:
    // programming goes on, a failed save is reported, LASTFILE.DAT may go unwritten.
    prepareProcess(true);
    RealClock clock;
    SystemEnvironment environment;
    const auto console = makeStandardOutputConsole();
    auto speaker = makeSystemSpeaker();
    const auto files = makeSystemFileSystem({}, true);
    // Each warning once, though the interactive program makes its keyboard backend again.
    std::set<std::string> warned;
    const Warn warn = [&warned](const std::string& message) {
        if (warned.insert(message).second) std::fprintf(stderr, "talvo: %s\n", message.c_str());
    };
    // COM1 to COM4 from TALVO_COM1 to TALVO_COM4, the keyboard interface from TALVO_KBD. A
    // batch run reads the keys of the terminal, or those of the backend alone.
    auto serial = makeSerialPorts(environment, clock, warn);
    const auto terminalKeys = makeBatchKeyboard(clock, environment);
    auto backend = makePcKeyboard(environment, clock, warn, nullptr);
    PcKeyboard* keyboard = backend ? backend.get() : terminalKeys.get();

    Platform platform;
    platform.clock = &clock;
    platform.console = console.get();
    platform.speaker = speaker.get();
    platform.files = files.get();
    platform.environment = &environment;
    platform.serial = serial.get();
    platform.keyboard = keyboard;
    SystemCommandInterpreter interpreter(environment);
    platform.shell = &interpreter;
    Context ctx(platform);

    std::vector<std::string> parameters;
    for (const std::string& p : commandLineParameters(argc, argv))
        parameters.push_back(cp437::fromUtf8(p));

    StartupParts parts;
    parts.importKeysFile = importKeysFile;
    parts.programKeyboard = [](Context& c) { programKeyboard(c, nullptr); };
    // The interactive program reads the terminal, under the backend of TALVO_KBD.
    parts.createApplication = [&](Context& c) {
        return makeTerminalProgram(c, [&](PcKeyboard& userKeys) {
            return makePcKeyboard(environment, clock, warn, &userKeys);
        });
    };
    // The check reads the terminal the same way.
    parts.runCheck = [&](Context& c) {
        return runTerminalCheck(c, [&](PcKeyboard& userKeys) {
            return makePcKeyboard(environment, clock, warn, &userKeys);
        });
    };
    const int code = runTalvo(ctx, parameters, parts);
    console->finish();
    return code;
}
