#include "platform/command_interpreter.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_process_signals.h"

namespace talvo {
namespace {

// True once the shell has ended (and its status is in `status`).
bool reaped(pid_t pid, int& status) {
    pid_t r;
    do {
        r = ::waitpid(pid, &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    return r == pid || (r < 0 && errno == ECHILD);
}

// Sends `sig` to the shell's process group (a job-control shell makes its own, and its jobs
// belong to it); a shell that stayed in the program's group gets it alone, so that the signal
// reaches nobody who started the program.
void signalShell(pid_t pid, int sig) {
    const pid_t group = ::getpgid(pid);
    if (group > 0 && group != ::getpgrp()) {
        ::kill(-group, sig);
        ::kill(-group, SIGCONT);  // a stopped job takes the signal too, as on a hang-up
    } else {
        ::kill(pid, sig);
    }
}

// Waits up to `ms` milliseconds for the shell to end, asleep until SIGCHLD comes (it is
// blocked, so none is missed).
bool endsWithin(pid_t pid, int& status, std::uint32_t ms) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const long long end = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + ms;
    sigset_t child;
    ::sigemptyset(&child);
    ::sigaddset(&child, SIGCHLD);
    while (!reaped(pid, status)) {
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long left = end - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
        if (left <= 0) return false;
        const timespec wait{static_cast<time_t>(left / 1000),
                            static_cast<long>(left % 1000) * 1000000};
        ::sigtimedwait(&child, nullptr, &wait);
    }
    return true;
}

// A signal that ends the program came while the shell runs: the shell and its jobs get it
// first, so that none of them stays behind in the terminal. An interactive shell ignores
// SIGTERM, so a hang-up follows, and a shell that outlives that too is killed.
void endShell(pid_t pid, int sig, int& status, std::uint32_t graceMs) {
    signalShell(pid, sig);
    if (endsWithin(pid, status, graceMs)) return;
    if (sig != SIGHUP) {
        signalShell(pid, SIGHUP);
        if (endsWithin(pid, status, graceMs)) return;
    }
    signalShell(pid, SIGKILL);
    endsWithin(pid, status, graceMs);
}

}  // namespace

std::string interpreterPath(const Environment& environment) {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        if (auto v = environment.get(name); v && !v->empty()) return *v;
    }
    return "/bin/sh";
}

bool SystemCommandInterpreter::runShell() {
    const std::string path = interpreterPath(environment_);
    // The shell gets the terminal's signals; the program waits for it undisturbed.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
    // The signals that end the program, and the shell's end, are taken here in turn while the
    // shell runs, instead of by handlers.
    sigset_t taken, before;
    ::sigemptyset(&taken);
    for (int sig : {SIGTERM, SIGHUP, SIGCHLD})
        ::sigaddset(&taken, sig);
    ::sigprocmask(SIG_BLOCK, &taken, &before);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGQUIT, SIG_DFL);
        defaultWriteSignals();
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    int ending = 0;  // the signal that ends the program, once the shell has gone
    while (pid > 0 && !reaped(pid, status)) {
        const int sig = ::sigwaitinfo(&taken, nullptr);
        if (sig == SIGTERM || sig == SIGHUP) {
            endShell(pid, sig, status, graceMs_);
            ending = sig;
            break;
        }
    }
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    // Then the program ends by that signal, through its own handlers (the terminal restored).
    if (ending != 0) ::raise(ending);
    return pid > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
}

}  // namespace talvo
