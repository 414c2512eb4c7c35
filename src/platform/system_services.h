// What the programs' mains and the link's device backends take from the operating system: the
// process's set-up, the command line, the console on standard output, the files, the keys of a
// batch run, and the devices behind the COM ports and the keyboard interface. The build picks
// the implementation (the posix_ or the windows_ files), so that nothing above platform names
// one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/pc_keyboard.h"
#include "platform/serial_ports.h"

namespace talvo {

// Done first by every program: a write past the file-size limit fails with an error (which the
// program reports or, where it may, ignores) instead of ending it; with `closedPipeFails` a
// write to a closed pipe does too, else it ends the program as it ends a filter.
void prepareProcess(bool closedPipeFails);

// The command-line parameters after the program's own name, in UTF-8.
std::vector<std::string> commandLineParameters(int argc, char** argv);

// The batch console on standard output: a terminal's, with its in-place rewrites, or a plain
// stream's (a file, a pipe).
std::unique_ptr<Console> makeStandardOutputConsole();

// Real files with DOS semantics (file_system.h). Relative names resolve against
// `startDirectory` (the process's current directory when empty); with `followProcess` a change
// of directory also changes the process's, so that child processes start there.
std::unique_ptr<FileSystem> makeSystemFileSystem(std::string startDirectory = {},
                                                 bool followProcess = false);

// The keys of a batch run that no keyboard backend serves: those typed on the terminal (whose
// kind TERM in `environment` may tell). Where typematic commands cannot reach the keyboard from
// here, it says so (PcKeyboard::programmingUnavailable).
std::unique_ptr<PcKeyboard> makeBatchKeyboard(Clock& clock, const Environment& environment);

// The device of COMn (port 0 to 3) when TALVO_COMn names none.
std::string defaultSerialDevice(int port);
// Opens a serial device by its system name; nullptr when it cannot be opened (or is no serial
// device).
std::unique_ptr<SerialLine> openSerialDevice(const std::string& device,
                                             const LineSettings& settings);

// The keyboard-interface device of TALVO_KBD=evdev:PATH, over the keyboard the user types on
// (`userKeys`, may be null); nullptr, after a warning, where the system has no such devices.
std::unique_ptr<PcKeyboard> openEvdevKeyboard(std::string path, Clock& clock,
                                              std::function<void(const std::string&)> warn,
                                              PcKeyboard* userKeys);

}  // namespace talvo
