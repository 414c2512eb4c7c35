// What the Windows services that take the console's control events themselves ask of the end
// requests (platform/end_requests.h).
#pragma once

namespace talvo {

// A run routes the end requests to its stop now: the next Ctrl-C, Ctrl-Break or close does not
// end the program, so nothing is to be given back for it yet.
bool endRequestsRouted();

}  // namespace talvo
