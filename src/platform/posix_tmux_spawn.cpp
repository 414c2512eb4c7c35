/*
 * Starts tmux through posix_spawnp with its standard descriptors redirected and its signal state
 * reset, and collects its exit status. Each process id that spawnTmux returns should go to
 * tmuxSucceeded once, which reaps the child.
 */
#include "platform/posix_tmux_spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace talvo {

pid_t spawnTmux(std::vector<std::string> args, int outputFd) {
    args.insert(args.begin(), "tmux");
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so the vector must not change from here until
    // the spawn.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
        ::posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    } else {
        ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    // Handlers would be reset by exec anyway, but ignored signals are inherited: without this, a
    // SIGPIPE ignored by the program would stay ignored in tmux.
    sigset_t all;
    ::sigfillset(&all);
    ::posix_spawnattr_setsigdefault(&attr, &all);
    // The signal mask also survives exec, so an empty one is set explicitly.
    sigset_t none;
    ::sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attr, &none);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, "tmux", &actions, &attr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attr);
    return spawned == 0 ? pid : -1;
}

bool tmuxSucceeded(pid_t pid) {
    int status = 0;
    // A signal handled by the program can interrupt the wait before the child has ended, so it is
    // taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace talvo
