// The requests to end the program that a long run takes as a stop of its own, so that it can
// finish what it is in the middle of (a record of how far each unit got) before the program
// ends: on POSIX SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C, Ctrl-Break and the console
// window closed (or the user logging off, the system shutting down). Each system takes them its
// own way (posix_end_requests.cpp, windows_end_requests.cpp).
#pragma once

#include <string>

#include "platform/stop_flag.h"

namespace talvo {

// While routed, the first request to end asks `stop` for the stop, with the request's number as
// its signal, and the program goes on; a second request ends it at once, as usual. nullptr: no
// longer routed. Once routed, a write to a closed pipe fails instead of ending the program.
void routeEndRequests(StopFlag* stop);
// Ends the program as the request numbered `request` ends one that does not route it, the
// serial lines given back first.
[[noreturn]] void endByRequest(int request);
// The request's name in the records: "SIGINT", "SIGTERM", "SIGHUP" on POSIX; "Ctrl-C",
// "Ctrl-Break", "closing the console" on Windows; empty for none (0).
std::string endRequestName(int request);

}  // namespace talvo
