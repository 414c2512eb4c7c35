/*
 * Connects the program's general service factories to their POSIX and Linux implementations. The
 * factories hand ownership to the caller and keep no state between calls; apart from the setup in
 * prepareProcess, the functions here do not depend on an order.
 */
#include "platform/system_services.h"

#include <unistd.h>

#include <cstdio>

#include "platform/evdev_keyboard.h"
#include "platform/posix_terminal.h"
#include "platform/process_signals.h"
#include "platform/terminal_pc_keyboard.h"
#include "platform/termios_serial_line.h"

namespace talvo {

void prepareProcess(bool closedPipeFails) {
    if (closedPipeFails) ignoreBrokenPipe();
    ignoreFileSizeLimit();
}

std::vector<std::string> commandLineParameters(int argc, char** argv) {
    // Skips the program's name: an argc of 3 yields argv[1] and argv[2]. With an argc of 0 both
    // ends are argv itself, so the list is empty instead of starting past its end.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::unique_ptr<Console> makeStandardOutputConsole() {
    return std::make_unique<TextConsole>(
        [](std::string_view bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            // Flushing after each piece makes text appear at once and keeps it in order with
            // output written straight to the descriptor.
            std::fflush(stdout);
        },
        ::isatty(STDOUT_FILENO) == 1);
}

std::unique_ptr<FileSystem> makeSystemFileSystem(std::string startDirectory, bool followProcess) {
    return std::make_unique<PosixFileSystem>(std::move(startDirectory), followProcess);
}

std::string_view systemKeyboardInterfaceUnavailable() {
    return {};
}

std::unique_ptr<PcKeyboard> makeBatchKeyboard(Clock& clock, const Environment& environment) {
    // The mode sequences go to standard input too: standard output may be redirected.
    return std::make_unique<TerminalPcKeyboard>(
        std::make_unique<PosixTerminal>(STDIN_FILENO, STDIN_FILENO), clock, environment);
}

std::string defaultSerialDevice(int port) {
    // The number is used unshifted: port 0 is /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(port);
}

std::unique_ptr<SerialLine> openSerialDevice(const std::string& device,
                                             const LineSettings& settings) {
    return openTermiosLine(device, settings);
}

std::unique_ptr<PcKeyboard> openEvdevKeyboard(std::string path, Clock& clock,
                                              std::function<void(const std::string&)> warn,
                                              PcKeyboard* userKeys) {
    return std::make_unique<EvdevPcKeyboard>(std::move(path), clock, std::move(warn), userKeys);
}

}  // namespace talvo
