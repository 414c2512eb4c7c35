// Asking the keyboard on a port for its ROM version, and nothing else.
#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/serial_ports.h"

namespace talvo {

// Sets the line up and sends the version query as a batch run does before it programs (the
// byte V, the answer read 10 ms later, waited for up to a second); the version 0 to 9 the
// keyboard answered, or nullopt for no answer (or one that is no version).
std::optional<int> askRomVersion(SerialLine& line, Clock& clock);

}  // namespace talvo
