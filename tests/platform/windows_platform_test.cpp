// The Windows platform's own services, as the Windows build runs them (under Wine here).
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/command_interpreter.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/line_file.h"
#include "platform/local_time.h"
#include "platform/speaker.h"
#include "platform/system_services.h"
#include "platform/windows_text.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

using test::readAll;
using test::TempDir;

// Keeps the order in which listDirectory gives the entries. Callers compare the result with a
// literal list and sort nothing, so they check that order too. An empty dir lists the file
// system's current folder.
std::vector<std::string> names(FileSystem& fs, std::string_view dir = "") {
    std::vector<std::string> out;
    for (const auto& e : fs.listDirectory(dir))
        out.push_back(e.name);
    return out;
}

// Swaps separators only, so the result is as long as the input; the length check on
// currentDirectory() relies on that.
std::string windowsPath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

TEST(WindowsFiles, NamesAreTheSystemsOwnWithDrivesEitherSeparatorAndAnyCase) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("Sub/Deeper"));
    dir.write("Sub/Deeper/Setup.Kbd", "abc");
    dir.write("NOEXT", "plain");
    auto fs = makeSystemFileSystem(dir.path());
    const std::string full = windowsPath(dir.path());
    // Five spellings of one file. In the third, the folder x was never created, so "x\.." has to
    // cancel out without x being looked up.
    for (const std::string& name :
         {std::string("SUB\\DEEPER\\SETUP.KBD"), std::string("sub/deeper/setup.kbd"),
          std::string(".\\sub\\x\\..\\deeper\\setup.kbd"), full + "\\SUB\\DEEPER\\SETUP.KBD",
          dir.path() + "/Sub/Deeper/Setup.Kbd"}) {
        EXPECT_EQ(readAll(*fs, name), "abc") << name;
    }
    EXPECT_EQ(readAll(*fs, "NOEXT."), "plain");  // a trailing dot: no extension
    EXPECT_EQ(fs->openRead("sub"), nullptr);     // a folder is not a file
    EXPECT_EQ(fs->openRead(""), nullptr);
    // The current folder in the system's form: a drive, backslashes, the folders' own case.
    const std::string start = fs->currentDirectory();
    // Comparing lengths leaves the case of the letters open, which may differ between the two
    // forms.
    EXPECT_EQ(start.size(), full.size());
    // Starts at index 1 to pass over the drive letter, so the test runs on any drive.
    EXPECT_EQ(start.substr(1, 2), ":\\");
    ASSERT_TRUE(fs->changeDirectory("SUB"));
    EXPECT_EQ(fs->currentDirectory(), start + "\\Sub");
    // The argument is in lower case and the answer in the case stored on disk, so each part of the
    // path is looked up, not just appended.
    EXPECT_EQ(fs->hostPath("deeper/setup.kbd"), start + "\\Sub\\Deeper\\Setup.Kbd");
    EXPECT_TRUE(fs->isDirectory(".."));
    // The read after this still starts from Sub, so a refused change has to leave the current
    // folder as it was.
    EXPECT_FALSE(fs->changeDirectory("nowhere"));
    // "X:NAME" is against the drive's current folder, ours for our drive.
    EXPECT_EQ(readAll(*fs, full.substr(0, 2) + "DEEPER\\SETUP.KBD"), "abc");
}

TEST(WindowsFiles, ANameMatchesThroughItsCp437Form) {
    TempDir dir;
    dir.write("\xC3\x89t\xC3\xA9.kbd", "accented");     // Été.kbd
    dir.write("\xE6\x97\xA5\xE6\x9C\xAC.kbd", "wide");  // 日本.kbd
    auto fs = makeSystemFileSystem(dir.path());
    // In CP437 É is 0x90 and é is 0x82. Finding Été.kbd by 90 54 90 therefore needs case folding
    // beyond ASCII.
    EXPECT_EQ(readAll(*fs, "\x90T\x90.KBD"), "accented");  // ÉTÉ.KBD
    // Neither character has a place in CP437, and each becomes the single byte FE. The form no
    // longer tells which character it was.
    EXPECT_EQ(readAll(*fs, "\xFE\xFE.KBD"), "wide");       // what CP437 makes of 日本
    const auto listed = names(*fs);
    // The listing gives the same CP437 form that openRead accepts, with the extension in its
    // stored case.
    EXPECT_NE(std::find(listed.begin(), listed.end(), "\xFE\xFE.kbd"), listed.end());
}

TEST(WindowsFiles, ASaveReplacesTheFileWholeAndLeavesNothingBeside) {
    TempDir dir;
    auto fs = makeSystemFileSystem(dir.path());
    ASSERT_TRUE(fs->writeFile("NEW.KBD", "first"));
    EXPECT_EQ(dir.read("NEW.KBD"), "first");
    // The name differs only in case, so this must reach the existing file and not add a second
    // one.
    ASSERT_TRUE(fs->writeFile("new.kbd", "second"));
    EXPECT_EQ(dir.read("NEW.KBD"), "second");
    // The file keeps its name as the folder holds it, and no temporary file stays.
    EXPECT_EQ(names(*fs), (std::vector<std::string>{"NEW.KBD"}));
    // A hidden file stays hidden.
    const std::wstring target = windows::widen(windowsPath(dir.file("NEW.KBD")));
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
    // CreateFileW with CREATE_ALWAYS refuses a hidden file unless the attribute is passed along,
    // and a newly made replacement starts without it. A save has to take care of the attribute on
    // either route.
    ASSERT_TRUE(fs->writeFile("NEW.KBD", "third"));
    EXPECT_EQ(dir.read("NEW.KBD"), "third");
    EXPECT_TRUE(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(WindowsFiles, WhatCannotBeWrittenIsLeftAsItWasWithTheSystemsReason) {
    TempDir dir;
    dir.write("LOCKED.KBD", "old");
    const std::wstring locked = windows::widen(windowsPath(dir.file("LOCKED.KBD")));
    // The attribute is taken off again before the test ends, since DeleteFileW refuses a read-only
    // file.
    ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    std::filesystem::create_directories(dir.file("FOLDER"));
    auto fs = makeSystemFileSystem(dir.path());

    const WriteResult readOnly = fs->writeFile("locked.kbd", "new");
    EXPECT_FALSE(readOnly);
    EXPECT_FALSE(readOnly.reason.empty());
    EXPECT_EQ(dir.read("LOCKED.KBD"), "old");
    EXPECT_FALSE(fs->writeFile("FOLDER", "x"));
    // A save does not create the folders that its path lacks.
    const WriteResult missing = fs->writeFile("NOWHERE\\X.KBD", "x");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.reason.empty());
    EXPECT_FALSE(fs->writeFile("", "x"));
    // Names that are devices, not files.
    for (const char* device : {"NUL", "COM1.KBD", "con"}) {
        // Windows takes device names in any case, and traditionally with an extension too, so
        // COM1.KBD means the port. Without a check of the name, the write would go to the device.
        EXPECT_FALSE(fs->writeFile(device, "x")) << device;
        EXPECT_EQ(fs->openRead(device), nullptr) << device;
    }
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The full listing shows that no refused save left a temporary file, and that none of the
    // device names became a file.
    std::vector<std::string> left = names(*fs);
    EXPECT_EQ(left, (std::vector<std::string>{"FOLDER", "LOCKED.KBD"}));
}

// Both names are hard links to one file. Putting a new file in place of ONE.KBD would cut that tie
// and leave TWO.KBD with "old", so here the save must write into the existing file.
TEST(WindowsFiles, AFileWithTwoNamesIsWrittenWhereItIs) {
    TempDir dir;
    dir.write("ONE.KBD", "old");
    const std::wstring one = windows::widen(windowsPath(dir.file("ONE.KBD")));
    const std::wstring two = windows::widen(windowsPath(dir.file("TWO.KBD")));
    // Not every file system has hard links; without them there is nothing to test.
    if (!::CreateHardLinkW(two.c_str(), one.c_str(), nullptr)) GTEST_SKIP() << "no hard links";
    auto fs = makeSystemFileSystem(dir.path());
    ASSERT_TRUE(fs->writeFile("ONE.KBD", "new bytes"));
    EXPECT_EQ(dir.read("TWO.KBD"), "new bytes");
}

TEST(WindowsFiles, AFolderListsItsEntriesWithSizesAndTimes) {
    TempDir dir;
    dir.write("b.kbd", "12345");
    std::filesystem::create_directories(dir.file("a-folder"));
    auto fs = makeSystemFileSystem(dir.path());
    const auto entries = fs->listDirectory("");
    // Exactly two entries means that "." and ".." are left out. The ASSERT also guards the
    // indexing below.
    ASSERT_EQ(entries.size(), 2u);
    // The folder comes first although the file was made before it, so the order is not that of
    // creation.
    EXPECT_EQ(entries[0].name, "a-folder");
    EXPECT_TRUE(entries[0].isDirectory);
    EXPECT_EQ(entries[1].name, "b.kbd");
    EXPECT_EQ(entries[1].size, 5u);
    const auto written = localTime(entries[1].modifiedSeconds);
    const auto now = localTime(static_cast<std::int64_t>(std::time(nullptr)));
    ASSERT_TRUE(written && now);
    // The year is enough to catch a wrong epoch: Windows file times count from 1601 and std::time
    // from 1970, which would put the year off by 369.
    EXPECT_EQ(written->year, now->year);
}

TEST(WindowsClock, APauseNeverEndsBeforeItsDeadline) {
    RealClock clock;
    for (std::uint32_t ms : {1u, 2u, 5u, 12u}) {
        LARGE_INTEGER f{}, a{}, b{};
        ::QueryPerformanceFrequency(&f);
        ::QueryPerformanceCounter(&a);
        clock.delayMs(ms);
        ::QueryPerformanceCounter(&b);
        // Ticks to microseconds: at 10,000,000 ticks a second, 50,000 ticks give 5000, just enough
        // for ms = 5. The division rounds down, so a pause short by less than a microsecond
        // already fails.
        EXPECT_GE((b.QuadPart - a.QuadPart) * 1'000'000 / f.QuadPart, ms * 1000) << ms;
    }
    const std::uint64_t t = clock.nowMs();
    clock.delayMs(3);
    // delayMs and nowMs have to agree: after a pause of 3 ms the reading must have grown by at
    // least 3.
    EXPECT_GE(clock.nowMs(), t + 3);
}

TEST(WindowsEnvironment, VariablesAndTheProgramPathInUtf8) {
    SystemEnvironment env;
    // The two characters take two and three bytes in UTF-8, C3 A4 and E2 82 AC.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TALVO_TEST_VALUE", L"\u00E4\u20AC"));
    EXPECT_EQ(env.get("TALVO_TEST_VALUE"), std::optional<std::string>("\xC3\xA4\xE2\x82\xAC"));
    // GetEnvironmentVariableW returns 0 both for an empty variable and for a missing one; only the
    // last error tells them apart. The empty string here and nullopt below keep the two cases
    // separate.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TALVO_TEST_VALUE", L""));
    EXPECT_EQ(env.get("TALVO_TEST_VALUE"), std::optional<std::string>(""));
    // A null value deletes the variable, which also leaves the process environment clear of it for
    // later tests.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"TALVO_TEST_VALUE", nullptr));
    EXPECT_EQ(env.get("TALVO_TEST_VALUE"), std::nullopt);
    const std::string program = env.programPath();
    EXPECT_TRUE(program.ends_with("platform_tests.exe")) << program;
    // A colon at index 1 means a path that begins with a drive, not a bare program name.
    EXPECT_EQ(program[1], ':');
}

TEST(WindowsSerialPorts, OnlyACommDeviceIsAPort) {
    EXPECT_EQ(defaultSerialDevice(0), "\\\\.\\COM1");
    EXPECT_EQ(defaultSerialDevice(3), "\\\\.\\COM4");
    EXPECT_EQ(openSerialDevice("COM250", LineSettings{}), nullptr);
    TempDir dir;
    dir.write("plain.txt", "x");
    // A plain file, like NUL below, can be opened without being a port, so a successful open alone
    // must not yield a line.
    EXPECT_EQ(openSerialDevice(dir.file("plain.txt"), LineSettings{}), nullptr);
    EXPECT_EQ(openSerialDevice("NUL", LineSettings{}), nullptr);
}

TEST(WindowsKeyboard, TheKeyboardInterfaceSaysItIsNotAvailable) {
    // A virtual clock lets the wait of 1000 ms below pass without holding up the test.
    VirtualClock clock;
    const FixedEnvironment environment;
    const auto keys = makeBatchKeyboard(clock, environment);
    EXPECT_NE(keys->programmingUnavailable().find("not available on Windows"),
              std::string_view::npos);
    EXPECT_FALSE(keys->waitForKey(1000));
    EXPECT_EQ(clock.nowMs(), 1000u);  // the wait goes through the clock
    std::string warned;
    // The reason for the null result arrives through the callback, before the call returns.
    EXPECT_EQ(openEvdevKeyboard(
                  "/dev/input/event0", clock, [&](const std::string& w) { warned = w; }, nullptr),
              nullptr);
    EXPECT_FALSE(warned.empty());
}

TEST(WindowsShell, TheInterpreterIsComspecElseTheSystemsCmd) {
    using Vars = std::map<std::string, std::string>;
    FixedEnvironment env(Vars{{"COMSPEC", "D:\\DOS\\COMMAND.COM"}, {"SystemRoot", "C:\\W"}});
    EXPECT_EQ(interpreterPath(env), "D:\\DOS\\COMMAND.COM");
    // An empty COMSPEC counts as unset, so the choice falls to cmd.exe under SystemRoot.
    env.set("COMSPEC", "");
    EXPECT_EQ(interpreterPath(env), "C:\\W\\System32\\cmd.exe");
    // With neither variable set, the bare name is left for the system's search to find.
    EXPECT_EQ(interpreterPath(FixedEnvironment()), "cmd.exe");
    // One that cannot be started is told, not waited for.
    FixedEnvironment missing(Vars{{"COMSPEC", "C:\\nowhere\\none.exe"}});
    EXPECT_FALSE(SystemCommandInterpreter(missing).runShell());
}

TEST(WindowsSpeaker, TonesStartAndStopWithoutWaitingForTheirLongestLength) {
    RealClock clock;
    auto speaker = makeSystemSpeaker();
    const std::uint64_t start = clock.nowMs();
    speaker->toneOn(300);
    clock.delayMs(20);
    speaker->toneOff();
    speaker->toneOn(2000);
    speaker->toneOff();
    speaker->toneOn(10);  // below what the system plays: nothing
    // Switching off must also work when toneOn has started nothing.
    speaker->toneOff();
    // The speaker is destroyed inside the timed stretch, so a destructor that waited out a tone
    // would show in the limit below.
    speaker.reset();
    EXPECT_LT(clock.nowMs() - start, 1900u);  // not the 2 s a tone may last at most
}

TEST(WindowsLineFile, AHostPathOutsideTheAnsiCodePage) {
    TempDir dir;
    const std::string path = dir.file("\xE6\x97\xA5\xE6\x9C\xAC.txt");  // 日本.txt
    {
        // The file closes at the end of this block, so the line is on disk before it is read back.
        auto file = LineFile::create(path);
        ASSERT_TRUE(file);
        file->writeLine("VER");
    }
    EXPECT_EQ(dir.read("\xE6\x97\xA5\xE6\x9C\xAC.txt"), "VER\r\n");  // a text file of Windows
}

}  // namespace
}  // namespace talvo
