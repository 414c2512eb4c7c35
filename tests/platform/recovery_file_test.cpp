// The recovery file that an end signal or a hang-up writes: the bytes prepared last, whole,
// with the setup file's permissions; nothing while nothing is prepared or after a crash; and a
// hang-up that brings no SIGHUP ends the program as SIGHUP does.
#include "platform/recovery_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/posix_process_signals.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

using test::TempDir;

std::vector<std::string> namesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(RecoveryFile, WritesWhatWasPreparedLastWholeAndNothingOnceDropped) {
    TempDir dir;
    dir.write("X.KBD", "the file");
    ::chmod(dir.file("X.KBD").c_str(), 0640);
    const std::string path = dir.file("X.KBD.recovered");
    EXPECT_EQ(writeRecoveryFile(), RecoveryWrite::nothing);

    prepareRecoveryFile(path, "first", dir.file("X.KBD"));
    prepareRecoveryFile(path, std::string(30000, 'b'), dir.file("X.KBD"));
    EXPECT_EQ(writeRecoveryFile(), RecoveryWrite::written);
    EXPECT_EQ(dir.read("X.KBD.recovered"), std::string(30000, 'b'));
    EXPECT_EQ(modeOf(path), 0640u);  // as private as the setup file
    // An older one is replaced, and the hidden name it was written under is gone.
    prepareRecoveryFile(path, "second", dir.file("X.KBD"));
    EXPECT_EQ(writeRecoveryFile(), RecoveryWrite::written);
    EXPECT_EQ(dir.read("X.KBD.recovered"), "second");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"X.KBD", "X.KBD.recovered"}));
    EXPECT_EQ(dir.read("X.KBD"), "the file");

    dropRecoveryFile();
    EXPECT_EQ(writeRecoveryFile(), RecoveryWrite::nothing);
    EXPECT_EQ(dir.read("X.KBD.recovered"), "second");

    // A folder that is not there: nothing is written, and it says so.
    prepareRecoveryFile(dir.file("gone/X.KBD.recovered"), "third", dir.file("gone/X.KBD"));
    EXPECT_EQ(writeRecoveryFile(), RecoveryWrite::failed);
    dropRecoveryFile();
}

// In the child of a death test: a recovery file prepared in `folder`, then `end` runs.
template <class End>
void preparedThen(const std::string& folder, End end) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::alarm(5);  // a program that would stay asleep fails the test instead of hanging it
    prepareRecoveryFile(folder + "/X.KBD.recovered", "changes", folder + "/X.KBD");
    end();
    std::exit(0);
}

TEST(RecoveryFileDeathTest, AnEndSignalWritesItACrashDoesNot) {
    // Crashes that no sanitizer takes over, so that the program ends by them in every build.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT}) {
        // A background job of a shell is started ignoring SIGINT and SIGQUIT, and so is then
        // the program, which leaves an end signal ignored as it found it.
        struct sigaction now {};
        ::sigaction(sig, nullptr, &now);
        if (now.sa_handler == SIG_IGN) continue;
        TempDir dir;
        const bool ends = sig != SIGILL && sig != SIGABRT;
        EXPECT_EXIT(preparedThen(dir.path(),
                                 [sig] {
                                     handleTerminalSignals(nullptr);  // the handlers installed
                                     ::raise(sig);
                                 }),
                    testing::KilledBySignal(sig),
                    ends ? "talvo: the changes not saved are in .*/X.KBD.recovered" : "")
            << ::strsignal(sig);
        EXPECT_EQ(dir.read("X.KBD.recovered"), ends ? "changes" : "") << ::strsignal(sig);
    }
}

TEST(RecoveryFileDeathTest, AHangUpEndsTheProgramAsSighupDoesAlsoWhereSighupWasIgnored) {
    for (const bool ignoredBefore : {false, true}) {
        TempDir dir;
        EXPECT_EXIT(preparedThen(dir.path(),
                                 [ignoredBefore] {
                                     if (ignoredBefore) ::signal(SIGHUP, SIG_IGN);
                                     endByHangUp();
                                 }),
                    testing::KilledBySignal(SIGHUP), "the changes not saved are in")
            << ignoredBefore;
        EXPECT_EQ(dir.read("X.KBD.recovered"), "changes");
    }
}

}  // namespace
}  // namespace talvo
