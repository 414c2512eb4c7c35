// The DOS shell's interpreter as a real process: a fake shell (a script) that asks for the
// signal to come while it runs, and says what reached it.
#include "platform/command_interpreter.h"

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/temp_dir.h"

namespace talvo {
namespace {

using test::TempDir;

constexpr std::uint32_t kGraceMs = 100;

// A shell that runs `traps`, sends `sig` to the program (its parent) and waits to be ended;
// a trap writes the name of the signal it took to the file `got`. With `ownGroup` it takes a
// process group of its own, as a job-control shell does, with its jobs in it.
std::string fakeShell(const TempDir& dir, const std::string& traps, const char* sig,
                      bool ownGroup) {
    const std::string inner = dir.file("inner.sh");
    const std::string got = dir.file("got");
    const auto trap = [&](const char* name) {
        return "trap 'kill $! 2>/dev/null; echo " + std::string(name) + " > " + got + "; exit 0' " +
               name + "\n";
    };
    std::string body = "echo $$ > " + dir.file("pid") + "\n";
    for (const char* name : {"TERM", "HUP"}) {
        if (traps.find(std::string("catch ") + name) != std::string::npos) body += trap(name);
        if (traps.find(std::string("ignore ") + name) != std::string::npos)
            body += std::string("trap '' ") + name + "\n";
    }
    // Ended by nothing, it says so after two seconds, when the program is long gone.
    body += "kill -" + std::string(sig) + " $PPID\n" +
            "for i in 1 2 3 4 5 6 7 8 9 10; do sleep 0.2 & wait $!; done\necho outlived > " + got +
            "\n";
    dir.write("inner.sh", "#!/bin/sh\n" + body);
    dir.write("shell.sh", "#!/bin/sh\nexec " + std::string(ownGroup ? "setsid " : "") + "/bin/sh " +
                              inner + "\n");
    ::chmod(dir.file("shell.sh").c_str(), 0755);
    return dir.file("shell.sh");
}

TEST(SystemCommandInterpreter, RunsTheShellAndTellsWhetherItStarted) {
    TempDir dir;
    dir.write("ok.sh", "#!/bin/sh\nexit 3\n");
    ::chmod(dir.file("ok.sh").c_str(), 0755);
    FixedEnvironment env({{"COMSPEC", dir.file("ok.sh")}});
    EXPECT_TRUE(SystemCommandInterpreter(env).runShell());
    env.set("COMSPEC", dir.file("missing"));
    EXPECT_FALSE(SystemCommandInterpreter(env).runShell());
}

TEST(SystemCommandInterpreter, ASignalThatEndsTheProgramReachesTheShellFirst) {
    struct Case {
        const char* traps;
        int sig;
        const char* sigName;
        bool ownGroup;
        const char* reached;  // what the shell's trap took; empty: it had to be killed
    };
    const Case cases[] = {
        {"catch TERM", SIGTERM, "TERM", false, "TERM"},
        {"catch TERM", SIGTERM, "TERM", true, "TERM"},
        {"catch HUP", SIGHUP, "HUP", true, "HUP"},
        // Interactive shells ignore SIGTERM: the shell is hung up instead.
        {"ignore TERM catch HUP", SIGTERM, "TERM", true, "HUP"},
        {"ignore TERM ignore HUP", SIGTERM, "TERM", false, ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        FixedEnvironment env({{"COMSPEC", fakeShell(dir, c.traps, c.sigName, c.ownGroup)}});
        EXPECT_EXIT((void)SystemCommandInterpreter(env, kGraceMs).runShell(),
                    testing::KilledBySignal(c.sig), "")
            << c.traps;
        EXPECT_EQ(dir.exists("got") ? dir.read("got") : "",
                  *c.reached ? std::string(c.reached) + "\n" : "")
            << c.traps;
        // The shell has gone: none is left behind in the terminal.
        const pid_t shell = std::stoi(dir.read("pid"));
        const int alive = ::kill(shell, 0);
        const int error = errno;
        EXPECT_TRUE(alive == -1 && error == ESRCH) << c.traps;
    }
}

}  // namespace
}  // namespace talvo
