/*
 * Picks a shell from the environment and runs it as a child process, blocking until that child has
 * ended.
 */
#include "platform/command_interpreter.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/process_signals.h"

namespace talvo {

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
    // The old handlers are kept in oldInt and oldQuit and put back on the way out, also when fork
    // fails.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);
    const pid_t pid = ::fork();
    // Ignored signals stay ignored across exec, so the child must restore the defaults before it
    // becomes the shell.
    if (pid == 0) {
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGQUIT, SIG_DFL);
        defaultWriteSignals();
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    bool started = pid > 0;
    if (started) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // The child exits with 127 when execl returns, so that status is reported as not started.
        started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    }
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    return started;
}

}  // namespace talvo
