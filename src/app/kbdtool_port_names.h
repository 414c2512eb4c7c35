// The ports kbdtool program and kbdtool ports work with: COMn as talvo names them (the device
// TALVO_COMn names, else the system's: /dev/ttyS(n-1), \\.\COMn on Windows; sim or sim:OPTIONS
// the simulated keyboard in-process), KBD (the keyboard interface, as TALVO_KBD serves it), or a
// device path of the system's (/dev/ttyUSB0, \\.\COM10).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/link_backends.h"
#include "platform/environment.h"
#include "platform/serial_devices.h"
#include "rollout/rollout.h"

namespace talvo::kbdtool {

struct NamedPort {
    std::string name;    // COM1, KBD, or the path as given
    std::string device;  // the device path, "sim" (with its options), or "keyboard interface"
    int number = 0;      // n of COMn; 0 for a path or KBD
    bool keyboardInterface = false;
    bool simulated = false;
    std::string simOptions;
    std::string variable;  // TALVO_COMn when it named the device

    // The COM port a batch run would name for this port (1 to 4), or 5 for the keyboard
    // interface; ports beyond COM4 and paths take COM1's place (the frames are the same).
    std::uint8_t link() const;
};

// "COM3", "com3" (COM1 to COM256), "KBD", or a device path; nullopt with the reason otherwise.
std::optional<NamedPort> namePort(const Environment& env, std::string_view text,
                                  std::string& error);

// COM1 to COM4, each further COMn that a TALVO_COMn (n up to 99) names, and each further one in
// `present` (the system's, SerialDevices' systemComPorts).
std::vector<NamedPort> listedPorts(const Environment& env, const std::vector<int>& present = {});

// The port as a rollout takes it: its device opened through `devices` (or the simulated
// keyboard), its keyboard interface from TALVO_KBD or, unset, the terminal.
RolloutPort rolloutPort(const NamedPort& port, SerialDevices& devices, const Environment& env,
                        Warn warn);

}  // namespace talvo::kbdtool
