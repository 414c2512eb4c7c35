#include "device/serial_server.h"

namespace talvo {

int serveSerial(PseudoTerminal& pty, SimulatedKeyboard& keyboard, Clock& clock, bool keep) {
    for (;;) {
        const auto bytes = pty.read(-1);
        if (!bytes) return 1;
        std::string answer;
        for (char c : *bytes)
            answer += keyboard.receive(static_cast<std::uint8_t>(c));
        if (!answer.empty() && !pty.write(answer)) return 1;
        if (keyboard.finished() && !keep) {
            // Leave only when the last answer has been read: closing the master side now
            // would drop it from the line.
            for (int waited = 0; pty.unreadBySlave() > 0 && waited < 2000; waited += 5)
                clock.delayMs(5);
            return 0;
        }
    }
}

}  // namespace talvo
