// The end requests on POSIX are the end signals that the process's handlers defer.
#include "platform/end_requests.h"

#include <atomic>

#include "platform/process_signals.h"

namespace talvo {
namespace {

// The stop that a deferred signal asks for: the signal handler reaches it through here.
std::atomic<StopFlag*> routedStop{nullptr};

void requestStop(int signal) {
    if (StopFlag* stop = routedStop.load()) stop->request(signal);
}

}  // namespace

void routeEndRequests(StopFlag* stop) {
    ignoreBrokenPipe();
    routedStop.store(stop);
    deferEndSignals(stop ? requestStop : nullptr);
}

void endByRequest(int request) {
    endBySignal(request);
}

std::string endRequestName(int request) {
    return signalName(request);
}

}  // namespace talvo
