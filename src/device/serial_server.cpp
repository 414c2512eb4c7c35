#include "device/serial_server.h"

namespace talvo {
namespace {

// After the end frame, how long the client may keep the line open before the server ends.
constexpr int kLingerMs = 2000;

}  // namespace

int serveSerial(PseudoTerminal& pty, SimulatedKeyboard& keyboard, bool keep,
                ServeCommands* commands) {
    using Event = PseudoTerminal::Event;
    pty.holdSlave(true);
    for (;;) {
        const WakeUp* wake = commands ? commands->wakeUp() : nullptr;
        const bool ending = keyboard.finished() && !keep && (!wake || !commands->holdServing());
        // The commands ended after the run, with no client on the line: nothing is left.
        if (ending && commands && pty.holdingSlave()) return 0;
        const PseudoTerminal::Input in = pty.read(ending ? kLingerMs : -1, wake);
        switch (in.event) {
            case Event::woken:
                commands->take();
                continue;
            case Event::failed:
                return 1;
            case Event::timeout:
                return 0;  // only while ending
            case Event::hungUp:
                // The client closed the line: done, or wait for the next one. A frame it left
                // unfinished ends here, as on any closed line, so that it does not swallow the
                // start of the next client's.
                keyboard.endOfInput();
                if (ending) return 0;
                // A client killed before it gave up its exclusive use leaves the slave side
                // to nobody else: that ends the service instead of a loop of hang-ups.
                pty.holdSlave(true);
                if (!pty.holdingSlave()) return 1;
                continue;
            case Event::data:
                break;
        }
        // A client has the line open: let the slave side go so that its closing shows.
        pty.holdSlave(false);
        std::string answer;
        for (char c : in.bytes)
            answer += keyboard.receive(static_cast<std::uint8_t>(c));
        if (!answer.empty() && !pty.write(answer)) return 1;
    }
}

}  // namespace talvo
