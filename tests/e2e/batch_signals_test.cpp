// Signals and failing writes during a batch run: the serial line gets its settings back, a
// closed standard output or a file-size limit does not end the run.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "e2e/e2e_support.h"

namespace talvo::test {
namespace {

// A child running talvo with the given standard output; the end signals at their defaults.
pid_t startTalvo(const TempDir& dir, const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env, int out) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
            ::signal(sig, SIG_DFL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(out, 1);
        ::dup2(null, 2);
        execInChild(TALVO_EXE, args, dir.path(), env);
    }
    return pid;
}

int waitStatus(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(TalvoBatchSignals, EndSignalsGiveTheSerialLineItsSettingsBack) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        TempDir dir;
        writeSetup(dir, "SETUP.KBD", KeyboardType::preh);
        int master = -1, slave = -1;
        char name[64];
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        termios before{};
        ::tcgetattr(slave, &before);
        ::cfsetospeed(&before, B2400);
        ::cfsetispeed(&before, B2400);
        before.c_cc[VMIN] = 3;
        ASSERT_EQ(::tcsetattr(slave, TCSANOW, &before), 0);
        ::tcgetattr(slave, &before);

        const int null = ::open("/dev/null", O_WRONLY);
        const pid_t pid = startTalvo(dir, {"SETUP", "/B"}, {{"TALVO_COM1", name}}, null);
        ::close(null);
        // The version query is the first byte: the line is in the program's settings then,
        // and the program waits for an answer that does not come.
        char byte = 0;
        ASSERT_EQ(::read(master, &byte, 1), 1);
        EXPECT_EQ(byte, 'V');
        termios during{};
        ::tcgetattr(slave, &during);
        EXPECT_EQ(::cfgetospeed(&during), B9600);
        ::kill(pid, sig);
        const int status = waitStatus(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << sig;
        EXPECT_EQ(WTERMSIG(status), sig);
        termios after{};
        ::tcgetattr(slave, &after);
        EXPECT_EQ(::cfgetospeed(&after), B2400) << sig;
        EXPECT_EQ(after.c_cflag, before.c_cflag) << sig;
        EXPECT_EQ(after.c_lflag, before.c_lflag) << sig;
        EXPECT_EQ(after.c_cc[VMIN], 3) << sig;
        ::close(master);
        ::close(slave);
    }
}

TEST(TalvoBatchSignals, AClosedOutputOrAFileSizeLimitDoesNotEndTheRun) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::noMacros);
    const std::map<std::string, std::string> env = {
        {"TALVO_COM1", "sim:transcript=" + dir.file("T.TXT")}};
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);  // nobody reads: every console line meets a closed pipe
    const pid_t pid = startTalvo(dir, {"SETUP", "/B"}, env, fds[1]);
    ::close(fds[1]);
    const int status = waitStatus(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(dir.read("T.TXT").find("KEY FF FF FF"), std::string::npos);

    // No file may grow at all: LASTFILE.DAT goes unwritten, unnoticed.
    const ProgramResult r = runProgram(TALVO_EXE, {"SETUP", "/B"}, dir.path(), env, {}, [] {
        struct rlimit none {};
        ::getrlimit(RLIMIT_FSIZE, &none);
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::signal(SIGXFSZ, SIG_DFL);
    });
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.lines().back(), "") << r.out;
    EXPECT_NE(r.out.find("Programming ok."), std::string::npos);
}

}  // namespace
}  // namespace talvo::test
