// The services through which the program reaches the operating system, the terminal and the
// devices. main creates the real ones, tests the test ones; later layers add theirs here.
#pragma once

namespace talvo {

class Clock;
class Console;
class Speaker;
class FileSystem;
class Environment;
class SerialPorts;
class PcKeyboard;
class CommandInterpreter;

struct Platform {
    Clock* clock = nullptr;
    Console* console = nullptr;
    Speaker* speaker = nullptr;
    FileSystem* files = nullptr;
    Environment* environment = nullptr;
    SerialPorts* serial = nullptr;
    PcKeyboard* keyboard = nullptr;
    CommandInterpreter* shell = nullptr;
};

}  // namespace talvo
