// The built talvo programming the simulated keyboard: in-process, and as kbdsim over a
// pseudo-terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/setup_file.h"
#include "link_processes.h"
#include "platform/termios_serial_line.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

using test::ChildProcess;
using test::runProgram;
using test::TempDir;

const char* const kCommunication =
    "Communication Error !! Cable not connected, wrong keyboard type or COM port.";

// A file that does not exist yet gives an empty list, since getline fails at once on a stream that
// did not open. The polling loops below count on this while kbdsim has not written its transcript.
std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Key 1 holds a single token and key 2 a macro of four (F1, 1, 2, Enter). Type noMacros goes
// without key 2, as a layout for that type may not contain macros.
void writeSetup(const TempDir& dir, KeyboardType type) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = type;
    s.key(1).lower() = keyToken("a");
    // The literal is split after each F9 because a hex escape takes in every hex digit that
    // follows: F9 directly before F1, 1, 2 or the E of Enter would be read as one larger number.
    if (type != KeyboardType::noMacros)
        s.key(2).lower() =
            "\xF9"
            "F1\xF9"
            "1\xF9"
            "2\xF9"
            "Enter\xF9";
    dir.write("SETUP.KBD", encodeSetupFile(s));
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// kbdsim started with `args`, its pseudo-terminal's path read from its first line.
struct Kbdsim {
    // The lambda puts the program in front of the arguments before the child is started. The
    // constructor returns only when the first line has come, so the path can go straight into
    // talvo's environment; without a line within 10 seconds it is empty.
    Kbdsim(const TempDir& dir, std::vector<std::string> args)
        : process(
              [&] {
                  args.insert(args.begin(), KBDSIM_EXE);
                  return args;
              }(),
              {}, dir.path()) {
        path = process.readLine(10000).value_or("");
    }
    ChildProcess process;
    std::string path;
};

TEST(LinkEndToEnd, TypeZeroOverAPseudoTerminalMatchesTheInProcessKeyboard) {
    TempDir dir;
    writeSetup(dir, KeyboardType::noMacros);
    Kbdsim sim(dir, {"--transcript", dir.file("pty.txt")});
    // Called with position 0, rfind matches only at the very start, so an empty path stops the
    // test here.
    ASSERT_EQ(sim.path.rfind("/dev/", 0), 0u) << sim.path;
    const auto run = runProgram({TALVO_EXE, "SETUP", "/B"}, {{"TALVO_COM1", sim.path}}, dir.path());
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "Programming key 84 of 84...\nProgramming ok.\n")) << run.out;
    // Kbdsim has to be gone before its transcript is read below, or the last lines might still be
    // unwritten.
    EXPECT_EQ(sim.process.wait(10000), 0);  // it ends after the end frame

    const auto inProcess =
        runProgram({TALVO_EXE, "SETUP", "/B", "/Q"},
                   {{"TALVO_COM1", "sim:transcript=" + dir.file("sim.txt")}}, dir.path());
    EXPECT_EQ(inProcess.code, 0);
    EXPECT_EQ(inProcess.out, "");
    const auto lines = fileLines(dir.file("pty.txt"));
    ASSERT_EQ(lines.size(), 89u);
    EXPECT_EQ(lines.front(), "KEY 04 1C 00");
    EXPECT_EQ(lines.back(), "KEY FF FF FF");
    EXPECT_EQ(fileLines(dir.file("sim.txt")), lines);
}

TEST(LinkEndToEnd, FullKeyboardOverAPseudoTerminalWithAWrongAnswer) {
    TempDir dir;
    writeSetup(dir, KeyboardType::cherry);
    Kbdsim sim(dir, {"--transcript", dir.file("pty.txt"), "--nak", "30", "--version", "4"});
    const auto ok =
        runProgram({TALVO_EXE, "SETUP", "/B", "/3"}, {{"TALVO_COM3", sim.path}}, dir.path());
    EXPECT_EQ(ok.code, 1) << ok.out;
    EXPECT_TRUE(contains(ok.out, "KBD ROM Ver = 4.00\n")) << ok.out;
    // The total is left open after its first digit: only the number of the failing frame matters
    // here.
    EXPECT_TRUE(contains(ok.out, "Programming key 30 of 2")) << ok.out;
    EXPECT_TRUE(contains(ok.out, "\nError !! Key programming error !!\n\n")) << ok.out;
    const auto lines = fileLines(dir.file("pty.txt"));
    // One VER line and the memory frames 1 to 30 make 31. The last address, 01E, is 30 in hex, the
    // frame that --nak 30 has answered wrongly.
    ASSERT_EQ(lines.size(), 31u);  // nothing after the failing frame
    EXPECT_EQ(lines.back(), "MEM 01E 00");
    sim.process.kill();
}

TEST(LinkEndToEnd, TheKeyboardVanishesInTheMiddle) {
    TempDir dir;
    writeSetup(dir, KeyboardType::preh);
    Kbdsim sim(dir, {"--transcript", dir.file("pty.txt")});
    // Started as a ChildProcess because runProgram would return only after the exit, and the
    // keyboard has to be killed during the run.
    ChildProcess talvo({TALVO_EXE, "SETUP", "/B"}, {{"TALVO_COM1", sim.path}}, dir.path());
    // Twenty transcript lines show that the transfer is under way. The loop gives up after about
    // 10 seconds, 1000 rounds of 10 ms.
    for (int i = 0; i < 1000 && fileLines(dir.file("pty.txt")).size() < 20; ++i)
        ::usleep(10000);
    sim.process.kill();
    const auto code = talvo.wait(20000);  // no hang
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 1);
    EXPECT_TRUE(contains(talvo.output(), std::string("\n") + kCommunication + "\n"))
        << talvo.output();
    EXPECT_FALSE(contains(talvo.output(), "Programming ok."));
}

TEST(LinkEndToEnd, AKeptKbdsimDropsTheHalfFrameOfARunThatDied) {
    TempDir dir;
    writeSetup(dir, KeyboardType::preh);
    Kbdsim sim(dir, {"--keep", "--transcript", dir.file("pty.txt")});
    {
        // A run that dies after the first two bytes of a memory frame.
        auto line = openTermiosLine(sim.path, LineSettings{});
        ASSERT_TRUE(line);
        // These two bytes, 40 and 05 in hex, must come back as the transcript's BAD 40 05. The
        // line closes when its owner goes out of scope at the end of this block.
        EXPECT_TRUE(line->send('@'));
        EXPECT_TRUE(line->send(0x05));
        // kbdsim must have read the two bytes before the line closes: a pseudo-terminal drops
        // what its other end has not read yet when it hangs up, which a busy machine shows.
        ::usleep(200000);
    }
    // kbdsim writes the bytes as it sees the line close.
    for (int i = 0; i < 300 && fileLines(dir.file("pty.txt")).empty(); ++i)
        ::usleep(10000);
    // Run only after the wait above, so that the order in the transcript is fixed: the dropped
    // bytes first, then VER and memory frame 1 as in any fresh run.
    const auto run = runProgram({TALVO_EXE, "SETUP", "/B"}, {{"TALVO_COM1", sim.path}}, dir.path());
    EXPECT_EQ(run.code, 0) << run.out;
    const auto lines = fileLines(dir.file("pty.txt"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "BAD 40 05");
    EXPECT_EQ(lines[1], "VER");
    EXPECT_EQ(lines[2], "MEM 001 00");
    sim.process.kill();
}

TEST(LinkEndToEnd, APortThatDoesNotExist) {
    TempDir dir;
    writeSetup(dir, KeyboardType::preh);
    const auto run = runProgram({TALVO_EXE, "SETUP", "/B"},
                                {{"TALVO_COM1", dir.file("no-such-tty")}}, dir.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(contains(run.out, "\nError !! COM port not found or COM error\n\n")) << run.out;
}

TEST(LinkEndToEnd, KeyboardInterfaceWithTheSimulatedKeyboard) {
    TempDir dir;
    writeSetup(dir, KeyboardType::preh);
    const auto run = runProgram(
        {TALVO_EXE, "SETUP", "/K", "/B", "/DBG"},
        {{"TALVO_KBD", "sim:corners=300,transcript=" + dir.file("kbd.txt")}}, dir.path());
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_TRUE(contains(run.out,
                         "Using KBD:\n\nTo start Program mode: Press both upper left & "
                         "right keys.\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "Waiting 15...\nProgramming key ")) << run.out;
    EXPECT_TRUE(contains(run.out, "Programming ok.")) << run.out;
    const auto lines = fileLines(dir.file("kbd.txt"));
    ASSERT_GE(lines.size(), 206u);
    EXPECT_EQ(lines[0], "MEM 001 00");
    // 7FF is 2047, the last address of this type's 2048-byte image, so the memory frames ran to
    // the end before the closing TYP line.
    EXPECT_EQ(lines[lines.size() - 2], "MEM 7FF FF");
    EXPECT_EQ(lines.back(), "TYP 0A 1");
    EXPECT_FALSE(dir.exists("KBD.DBG"));

    // With corners=never the run has to end by itself with an error, and print nothing under /Q=1.
    const auto late = runProgram({TALVO_EXE, "SETUP", "/K", "/B", "/Q=1"},
                                 {{"TALVO_KBD", "sim:corners=never"}}, dir.path());
    EXPECT_EQ(late.code, 1);
    EXPECT_EQ(late.out, "");
}

}  // namespace
}  // namespace talvo
