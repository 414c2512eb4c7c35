// The devices behind the link, chosen by the environment:
//   TALVO_COM1 .. TALVO_COM4  a serial device path (default /dev/ttyS0 .. /dev/ttyS3), or
//                             "sim" / "sim:OPTIONS" for the simulated keyboard on that port;
//   TALVO_KBD                 "sim" / "sim:OPTIONS" for the simulated keyboard on the keyboard
//                             interface, "evdev:PATH" for a PS/2 keyboard's input-event device;
//                             unset: the terminal (typematic commands go nowhere).
// Whatever the backend, the keys the user types on the terminal still reach the program, and
// the key capture reads the shift state from the best source there is.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "device/simulated_keyboard.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/pc_keyboard.h"
#include "platform/serial_ports.h"

namespace talvo {

using Warn = std::function<void(const std::string&)>;

// The device path or simulator options a port resolves to.
struct PortChoice {
    bool simulated = false;
    std::string path;     // device path, when not simulated
    std::string options;  // simulator options, when simulated
};
PortChoice choosePort(const Environment& env, int port);

// A transcript writer for the simulated keyboard: the file is created now; an empty writer
// when `path` is empty (and, after a warning, when the file cannot be created).
SimulatedKeyboard::Transcript openTranscript(const std::string& path, const Warn& warn);

// A simulated keyboard made from an options text, its transcript not started yet; nullptr
// after a warning when the options are wrong.
std::unique_ptr<SimulatedKeyboard> makeSimulatedKeyboard(std::string_view options,
                                                         const Warn& warn);

// The link to the keyboard opens: its transcript (if its options name one) starts afresh, the
// file created again, so that each run's transcript holds that run alone.
void startTranscript(SimulatedKeyboard& keyboard, const Warn& warn);

std::unique_ptr<SerialPorts> makeSerialPorts(const Environment& env, Clock& clock, Warn warn);

// The keyboard-interface backend that TALVO_KBD names, over the keyboard the user types on
// (`userKeys`, may be null: none, as for a batch run): the simulated keyboard, whose typing
// is read besides the user's keys, or the input-event device, which is read only while a
// programming run uses it and gives the shift state. nullptr when TALVO_KBD is unset (or
// names no backend, after a warning): the user's keyboard is then the PC keyboard. Wrong
// simulator options (after a warning) give a keyboard that types nothing, or the user's.
std::unique_ptr<PcKeyboard> makePcKeyboard(const Environment& env, Clock& clock, Warn warn,
                                           PcKeyboard* userKeys);

}  // namespace talvo
