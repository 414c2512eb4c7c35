// The end requests on Windows are the console's control events, taken by a handler of their
// own (the console calls every handler, the last one set first, until one takes the event):
// Ctrl-C as SIGINT, Ctrl-Break as SIGBREAK, the console window closed, a log-off or a shut-down
// as SIGTERM. The console ends the process once its handler returns from the last three, so the
// handler waits there (up to the few seconds the system allows) for the program to end itself.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/end_requests.h"
#include "platform/windows_end_requests.h"

namespace talvo {
namespace {

// How long a close, log-off or shut-down waits for the run to end; the system ends the process
// after 5 s.
constexpr DWORD kEndingWaitMs = 4500;
// The exit status of a console program ended by Ctrl-C (STATUS_CONTROL_C_EXIT).
constexpr UINT kEndedByControl = 0xC000013A;

std::atomic<StopFlag*> routedStop{nullptr};
std::atomic<bool> installed{false};

int requestOf(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
            return SIGINT;
        case CTRL_BREAK_EVENT:
            return SIGBREAK;
        default:
            return SIGTERM;
    }
}

BOOL WINAPI onControl(DWORD event) {
    StopFlag* stop = routedStop.exchange(nullptr);
    if (!stop) return FALSE;  // not routed, or the second request: the program ends as usual
    stop->request(requestOf(event));
    // The program's own end (endByRequest) ends this thread too.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) ::Sleep(kEndingWaitMs);
    return TRUE;
}

}  // namespace

void routeEndRequests(StopFlag* stop) {
    if (!installed.exchange(true)) ::SetConsoleCtrlHandler(onControl, TRUE);
    routedStop.store(stop);
}

bool endRequestsRouted() {
    return routedStop.load() != nullptr;
}

void endByRequest(int) {
    ::ExitProcess(kEndedByControl);
}

std::string endRequestName(int request) {
    switch (request) {
        case 0:
            return {};
        case SIGINT:
            return "Ctrl-C";
        case SIGBREAK:
            return "Ctrl-Break";
        case SIGTERM:
            return "closing the console";
        default:
            return "signal " + std::to_string(request);
    }
}

}  // namespace talvo
