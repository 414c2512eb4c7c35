// kbdtool program and kbdtool ports as a user runs them: several kbdsim on pseudo-terminals at
// once, units in a row, a signal in the middle, a port in use, the states of the ports, the
// progress on a terminal.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "e2e/e2e_support.h"
#include "link_processes.h"
#include "support/pty_screen.h"

namespace talvo::test {
namespace {

// A file that does not exist yet gives an empty list, which lets waitForLines ask before kbdsim
// has written anything. While the writer is still running, the last line may be incomplete.
std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// kbdsim on a pseudo-terminal of its own, writing its transcript into the folder.
struct Kbdsim {
    // The arguments are taken by value because the lambda below changes them before the process
    // starts.
    Kbdsim(const TempDir& dir, const std::string& name, std::vector<std::string> args = {})
        : transcript(dir.file(name)),
          process(
              [&] {
                  // Puts the program and its transcript option in front, so the first element is
                  // what gets run and the options of the test follow.
                  args.insert(args.begin(), {KBDSIM_EXE, "--transcript", dir.file(name)});
                  return args;
              }(),
              {}, dir.path()) {
        // The first line kbdsim prints is the path of its pseudo-terminal. Reading it here also
        // holds the test until the port exists. If no line comes, the path stays empty.
        path = process.readLine(10000).value_or("");
    }
    // Reads the file anew on each call, so the result grows while kbdsim is receiving.
    std::vector<std::string> lines() const { return fileLines(transcript); }
    std::string transcript;
    // Declared after the transcript path, and members are initialized in that order.
    ChildProcess process;
    std::string path;
};

// Each line is a JSON document of its own, so the file as a whole would not parse as one. A line
// that is not valid JSON throws and fails the test.
std::vector<nlohmann::json> jsonLines(const std::string& path) {
    std::vector<nlohmann::json> records;
    for (const std::string& line : fileLines(path))
        records.push_back(nlohmann::json::parse(line));
    return records;
}

// The frames of `talvo SETUP /B /2` with the simulated keyboard on COM2.
std::vector<std::string> batchTranscript(const TempDir& dir) {
    // The caller must have written SETUP.KBD into the folder first. The simulated keyboard writes
    // the transcript as batch.txt, which serves the tests as the yardstick for what kbdtool sends.
    const ProgramResult r = runProgram(TALVO_EXE, {"SETUP", "/B", "/Q", "/2"}, dir.path(),
                                       {{"TALVO_COM2", "sim:transcript=" + dir.file("batch.txt")}});
    EXPECT_EQ(r.exitCode, 0);
    return fileLines(dir.file("batch.txt"));
}

// The environment is how the tests tie a port name to a device: TALVO_COM1 holds the path that
// stands behind COM1.
ProgramResult kbdtool(const TempDir& dir, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {}) {
    return runProgram(KBDTOOL_EXE, args, dir.path(), env);
}

std::string sttyOf(const std::string& device) {
    // The device follows the script as an argument and reaches it as $0, so its path needs no
    // quoting inside the script. stty reports on its standard input, hence the redirection.
    return runProgram("/bin/sh", {"-c", "stty -a < \"$0\"", device}, "/").out;
}

TEST(KbdtoolProgram, ThreePortsAtOnceOneFailing) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::preh);
    // The second keyboard is told to fail at 40, the other two get no such option. The failure
    // must stay with its own port.
    Kbdsim a(dir, "a.txt"), b(dir, "b.txt", {"--fail", "40"}), c(dir, "c.txt");
    // The third port is written in lower case on purpose: the records below list it as COM3.
    const ProgramResult r =
        kbdtool(dir,
                {"program", "SETUP.KBD", "--port", "COM1", "--port", "COM2", "--port", "com3",
                 "--report", "audit.jsonl"},
                {{"TALVO_COM1", a.path}, {"TALVO_COM2", b.path}, {"TALVO_COM3", c.path}});
    // One failed unit is enough for exit code 1, although the other two were programmed.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.err, "2 programmed, 1 failed\n");
    // On a pipe, one line per unit as it ends.
    EXPECT_EQ(r.lines().size(), 3u) << r.out;
    EXPECT_TRUE(contains(r.out, "COM2 unit 1: failed, 40 frames")) << r.out;

    const auto records = jsonLines(dir.file("audit.jsonl"));
    ASSERT_EQ(records.size(), 3u);
    // The ports run at the same time, so the order of the records is not fixed. They are looked up
    // by port instead.
    std::map<std::string, nlohmann::json> byPort;
    for (const auto& rec : records)
        byPort[rec["port"]] = rec;
    EXPECT_EQ(byPort["COM1"]["result"], "ok");
    EXPECT_EQ(byPort["COM2"]["result"], "failed");
    EXPECT_EQ(byPort["COM2"]["frames"], 40);
    EXPECT_EQ(byPort["COM2"]["error"],
              "Communication Error !! Cable not connected, wrong keyboard type or COM port.");
    EXPECT_EQ(byPort["COM3"]["result"], "ok");
    EXPECT_EQ(byPort["COM3"]["device"], c.path);
    // Counts frames without the version query, which is why the transcript of the same run has 206
    // lines and not 205.
    EXPECT_EQ(byPort["COM3"]["frames"], 205);
    EXPECT_EQ(byPort["COM3"]["rom_version"], 1);
    EXPECT_EQ(byPort["COM3"]["setup"], "SETUP.KBD");
    EXPECT_EQ(byPort["COM3"]["keyboard_type"], 2);
    // A SHA-256 is 32 bytes, written as 64 hexadecimal digits.
    EXPECT_EQ(byPort["COM3"]["setup_sha256"].get<std::string>().size(), 64u);
    const std::string started = byPort["COM1"]["started"];
    // A UTC time of the form YYYY-MM-DDThh:mm:ssZ has 20 characters.
    EXPECT_EQ(started.size(), 20u);
    EXPECT_EQ(started.back(), 'Z');

    // The ports that were programmed got exactly what a batch run sends.
    const auto batch = batchTranscript(dir);
    ASSERT_EQ(batch.size(), 206u);
    EXPECT_EQ(a.lines(), batch);
    EXPECT_EQ(c.lines(), batch);
    // The version query and the 40 frames that the record of COM2 counts.
    EXPECT_EQ(b.lines().size(), 41u);
    EXPECT_EQ(a.process.wait(10000), 0);  // each ends after its end frame
    EXPECT_EQ(c.process.wait(10000), 0);
}

TEST(KbdtoolProgram, TwoPortsThreeUnitsEach) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::noMacros);
    Kbdsim a(dir, "a.txt", {"--units", "3", "--swap", "300"});
    Kbdsim b(dir, "b.txt", {"--units", "3", "--swap", "300"});
    const ProgramResult r = kbdtool(dir,
                                    {"program", "SETUP.KBD", "--port", "COM1", "--port", "COM2",
                                     "--units", "3", "--report", "audit.csv"},
                                    {{"TALVO_COM1", a.path}, {"TALVO_COM2", b.path}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "6 programmed, 0 failed\n");
    const auto csv = fileLines(dir.file("audit.csv"));
    // The header and 2 ports with 3 units each.
    ASSERT_EQ(csv.size(), 7u);
    EXPECT_EQ(csv[0],
              "started,ended,port,device,setup,setup_sha256,keyboard_type,rom_version,frames,"
              "result,error,seconds");
    // The commas around a value make sure that a whole field is matched: keyboard type 0, then 89
    // frames, the result ok and an empty error field. Ports and times differ from row to row and
    // are left out.
    for (std::size_t i = 1; i < csv.size(); ++i)
        EXPECT_TRUE(contains(csv[i], ",SETUP.KBD,") && contains(csv[i], ",0,") &&
                    contains(csv[i], ",89,ok,,"))
            << csv[i];
    // Each unit's frames in order, the next one asked for by the version query alone.
    const auto batch = batchTranscript(dir);
    // Units 2 and 3 have one more VER ahead of the lines of a batch run, the query that found the
    // new keyboard. With n lines in a batch that makes 3n + 2.
    std::vector<std::string> expected;
    for (int unit = 1; unit <= 3; ++unit) {
        if (unit > 1) expected.push_back("VER");
        expected.insert(expected.end(), batch.begin(), batch.end());
    }
    EXPECT_EQ(a.lines(), expected);
    EXPECT_EQ(b.lines(), expected);
    EXPECT_EQ(a.process.wait(10000), 0);
    EXPECT_EQ(b.process.wait(10000), 0);
}

// kbdtool with the end signals at their defaults (a test runner may have them ignored).
pid_t startKbdtool(const TempDir& dir, const std::vector<std::string>& args,
                   const std::map<std::string, std::string>& env) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        // An ignored signal stays ignored across exec. Without the reset kbdtool could inherit
        // that, and the tests that end it by a signal would not see it die from one.
        for (int sig : {SIGINT, SIGTERM, SIGHUP})
            ::signal(sig, SIG_DFL);
        // Files instead of pipes, so the test need not read along while kbdtool runs. It reads
        // them after the process has ended.
        const int out = ::open(dir.file("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(dir.file("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Keeps kbdtool from reading the standard input of the test runner.
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        execInChild(KBDTOOL_EXE, args, dir.path(), env);
    }
    return pid;
}

int waitStatus(pid_t pid) {
    // Blocks until the process has ended and returns the raw status, which the callers take apart
    // with WIFSIGNALED and WTERMSIG.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

void waitForLines(const Kbdsim& sim, std::size_t n) {
    // Looks every 10 ms, up to 1000 times, so for about 10 seconds. It then returns without an
    // error, and the checks of the caller have to notice that too few lines came.
    for (int i = 0; i < 1000 && sim.lines().size() < n; ++i)
        ::usleep(10000);
}

TEST(KbdtoolProgram, SigintInTheMiddle) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::preh);
    Kbdsim a(dir, "a.txt"), b(dir, "b.txt");
    // Taken before kbdtool opens the ports, since these are the settings it has to put back.
    const std::string aBefore = sttyOf(a.path), bBefore = sttyOf(b.path);
    // Makes sure that stty really reported on the line. Two empty or failed reports would also be
    // equal at the end.
    ASSERT_TRUE(contains(aBefore, "speed 38400 baud")) << aBefore;
    const pid_t pid = startKbdtool(
        dir, {"program", "SETUP.KBD", "--port", "COM1", "--port", "COM2", "--report", "r.jsonl"},
        {{"TALVO_COM1", a.path}, {"TALVO_COM2", b.path}});
    // With 20 lines on both sides, each port is well under way and still far from its 205 frames
    // when the signal comes.
    waitForLines(a, 20);
    waitForLines(b, 20);
    ::kill(pid, SIGINT);
    const int status = waitStatus(pid);
    // kbdtool must end by the signal itself and not by an exit code, so that whoever started it
    // can tell it was interrupted. The summary, the records and the line settings have to be done
    // before that.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_EQ(dir.read("err.txt"), "0 programmed, 0 failed, 2 interrupted\n");
    const auto records = jsonLines(dir.file("r.jsonl"));
    // A unit cut short still gets its record, one for each port.
    ASSERT_EQ(records.size(), 2u);
    for (const auto& rec : records) {
        EXPECT_EQ(rec["result"], "interrupted");
        const std::string error = rec["error"];
        EXPECT_TRUE(contains(error, "interrupted by SIGINT after ") &&
                    contains(error, " of 205 frames: the keyboard holds part of the setup"))
            << error;
        // Picks the transcript that belongs to the port of this record, as the two ports may have
        // stopped at different frames.
        const Kbdsim& sim = rec["port"] == "COM1" ? a : b;
        // What the record counts is what the keyboard received: the version query and whole
        // frames, not the part of one cut off by the stop (which kbdsim writes as BAD).
        const auto lines = sim.lines();
        const auto whole = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("BAD", 0) != 0;
        });
        // The 1 stands for the version query, which the record does not count. A record of 57
        // frames needs 58 whole lines in the transcript.
        EXPECT_EQ(rec["frames"].get<std::size_t>() + 1, static_cast<std::size_t>(whole));
    }
    // Every line has its settings back.
    EXPECT_EQ(sttyOf(a.path), aBefore);
    EXPECT_EQ(sttyOf(b.path), bBefore);
}

TEST(KbdtoolProgram, APortInUseIsNamedWithWhoHoldsIt) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::preh);
    Kbdsim sim(dir, "a.txt", {"--keep"});
    const std::map<std::string, std::string> env = {{"TALVO_COM1", sim.path}};
    // A rollout that keeps the port: after its unit it waits for the next keyboard.
    const pid_t holder =
        startKbdtool(dir, {"program", "SETUP.KBD", "--port", "COM1", "--repeat"}, env);
    // Once lines have arrived, the first process has surely opened the port. Started earlier, the
    // second one might get there first.
    waitForLines(sim, 3);
    const ProgramResult second = kbdtool(dir, {"program", "SETUP.KBD", "--port", "COM1"}, env);
    EXPECT_EQ(second.exitCode, 1);
    // The port is refused before anything is sent, hence 0 frames. The unit still counts as failed
    // and gets its line.
    EXPECT_EQ(second.out, "COM1 unit 1: failed, 0 frames, 0.0 s: busy (in use by PID " +
                              std::to_string(holder) + ")\n");
    EXPECT_EQ(second.err, "0 programmed, 1 failed\n");
    // talvo's own message stays its own.
    const ProgramResult talvo = runProgram(TALVO_EXE, {"SETUP", "/B"}, dir.path(), env);
    EXPECT_EQ(talvo.exitCode, 1);
    EXPECT_TRUE(contains(talvo.out, "\nError !! COM port not found or COM error\n\n")) << talvo.out;
    // Listing the ports finds the same holder, without trying to program anything.
    const ProgramResult ports = kbdtool(dir, {"ports"}, env);
    EXPECT_TRUE(contains(ports.out, "busy (in use by PID " + std::to_string(holder) + ")"))
        << ports.out;
    ::kill(holder, SIGTERM);
    // With --repeat the first process goes on waiting for keyboards, so the test has to end it and
    // collect its status.
    const int status = waitStatus(holder);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST(KbdtoolProgram, WhatItRefusesBeforeItSendsAnything) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::preh);
    writeSetup(dir, "RESERVED.KBD", KeyboardType::reserved);
    // Each row is added to "program SETUP.KBD". These are errors in the command line, so the code
    // is 2 and the message need only contain the words given.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--port", "COM1", "--units", "2", "--repeat"}, 2, "excludes"},
        {{"--port", "COM1", "--report", "audit.txt"}, 2, "must end in .csv or .jsonl"},
        {{"--port", "LPT1"}, 2, "'LPT1' is no port"},
        {{"--port", "COM1", "--port", "com1"}, 2, "named twice"},
        {{"--port", "KBD", "--port", "COM2"}, 2, "one per machine"},
        {{"--units", "0", "--port", "COM1"}, 2, "--units"},
        {{}, 2, "--port is required"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"program", "SETUP.KBD"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // No device is assigned to any port here: the command line has to be refused on its own
        // account.
        const ProgramResult r = kbdtool(dir, args);
        EXPECT_EQ(r.exitCode, c.code) << c.message;
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
    // The command line is in order this time and the setup is what cannot be used, so the exit
    // code is 1 and not 2.
    const ProgramResult reserved =
        kbdtool(dir, {"program", "RESERVED.KBD", "--port", "COM1"}, {{"TALVO_COM1", "sim"}});
    EXPECT_EQ(reserved.exitCode, 1);
    EXPECT_EQ(reserved.err,
              "kbdtool: RESERVED.KBD: keyboard type 3 (Reserved) is not programmed; nothing "
              "sent\n");
    const ProgramResult missing = kbdtool(dir, {"program", "NONE.KBD", "--port", "COM1"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "kbdtool: NONE.KBD: not found\n");
    // The report name refused above must not have left an empty file behind.
    EXPECT_FALSE(dir.exists("audit.txt"));
}

TEST(KbdtoolPorts, TellsEachStateApart) {
    TempDir dir;
    dir.write("file.txt", "not a port");
    // One keyboard that does not answer the version query and one that answers 4. They look alike
    // until --probe asks them.
    Kbdsim silent(dir, "silent.txt", {"--version", "none"});
    Kbdsim answering(dir, "answering.txt", {"--version", "4"});
    // Five ports in five different states. COM5 and COM6 are not assigned and must not turn up, so
    // the list below has five lines.
    const std::map<std::string, std::string> env = {
        {"TALVO_COM1", dir.file("missing")}, {"TALVO_COM2", dir.file("file.txt")},
        {"TALVO_COM3", silent.path},         {"TALVO_COM4", answering.path},
        {"TALVO_COM7", "sim:version=2"},
    };
    const ProgramResult plain = kbdtool(dir, {"ports"}, env);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    const std::vector<std::string> lines = plain.lines();
    ASSERT_EQ(lines.size(), 5u) << plain.out;
    // Checks the start, the device and the end of a line, and leaves the width of the columns
    // open. The space after the port name keeps COM1 from matching a longer name.
    const auto line = [&](std::size_t i, const std::string& port, const std::string& device,
                          const std::string& words) {
        EXPECT_EQ(lines[i].rfind(port + " ", 0), 0u) << lines[i];
        EXPECT_TRUE(contains(lines[i], " " + device + " ")) << lines[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - words.size()), words) << lines[i];
    };
    line(0, "COM1", dir.file("missing"), "missing");
    line(1, "COM2", dir.file("file.txt"), "not a serial device");
    // Without --probe a silent keyboard counts as ready too, because nothing has been asked of it.
    line(2, "COM3", silent.path, "ready");
    line(3, "COM4", answering.path, "ready");
    line(4, "COM7", "sim:version=2", "simulated keyboard");

    const ProgramResult probed = kbdtool(dir, {"ports", "--probe"}, env);
    ASSERT_EQ(probed.exitCode, 0);
    const std::vector<std::string> after = probed.lines();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_TRUE(contains(after[0], "missing"));
    EXPECT_TRUE(contains(after[1], "not a serial device"));
    EXPECT_TRUE(contains(after[2], "  no answer")) << after[2];
    EXPECT_TRUE(contains(after[3], "  keyboard ROM version 4")) << after[3];
    EXPECT_TRUE(contains(after[4], "  keyboard ROM version 2")) << after[4];
    // The probe sent the version query and nothing else.
    EXPECT_EQ(silent.lines(), std::vector<std::string>{"VER"});
    EXPECT_EQ(answering.lines(), std::vector<std::string>{"VER"});

    const ProgramResult json = kbdtool(dir, {"ports", "--probe", "--json"}, env);
    ASSERT_EQ(json.exitCode, 0);
    const auto list = nlohmann::json::parse(json.out);
    ASSERT_EQ(list.size(), 5u);
    // The JSON has fixed words for the states, apart from the wording shown to people. In the
    // order of the ports, the last two are both keyboards, one on a device and one simulated.
    const char* states[] = {"missing", "not-serial", "no-answer", "keyboard", "keyboard"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(list[i]["state"], states[i]) << list[i].dump();
    EXPECT_EQ(list[3]["rom_version"], 4);
    EXPECT_EQ(list[3]["variable"], "TALVO_COM4");
    EXPECT_EQ(list[1]["description"], "not a serial device");
    // The field is there even when no version is known, with null as its value.
    EXPECT_TRUE(list[2]["rom_version"].is_null());
}

TEST(KbdtoolPorts, ADeviceThatRefusesTheUserSaysWhichGroup) {
    const group* dialout = ::getgrnam("dialout");
    // Changing the owner of a device and the user of a process takes root. getgrnam gives null
    // where the group does not exist, and that has to be caught before gr_gid is read.
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0 || !dialout)
        GTEST_SKIP() << "needs root, setpriv and the group dialout to run as another user";
    TempDir dir;
    Kbdsim sim(dir, "a.txt", {"--keep"});
    // With owner root, group dialout and mode 0660, a user outside the group can neither read nor
    // write the device.
    ASSERT_EQ(::chown(sim.path.c_str(), 0, dialout->gr_gid), 0);
    ASSERT_EQ(::chmod(sim.path.c_str(), 0660), 0);
    // Without --clear-groups the process would keep the supplementary groups of root, and one of
    // them might open the device after all.
    const std::vector<std::string> asNobody = {"--reuid=nobody", "--regid=nogroup",
                                               "--clear-groups", KBDTOOL_EXE};
    const std::map<std::string, std::string> env = {{"TALVO_COM1", sim.path}};
    std::vector<std::string> ports = asNobody;
    ports.push_back("ports");
    const ProgramResult r = runProgram("/usr/bin/setpriv", ports, "/", env);
    // 126 and 127 are the customary codes for a program that cannot be run or found. A build
    // folder closed to other users is a matter of the machine, so the test is skipped and not
    // failed.
    if (r.exitCode == 126 || r.exitCode == 127)
        GTEST_SKIP() << "nobody cannot run the built kbdtool here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_FALSE(r.lines().empty());
    EXPECT_TRUE(contains(r.lines()[0], "  no permission (join the group dialout)")) << r.out;

    std::vector<std::string> program = asNobody;
    // The run starts in "/", so the setup needs its full path.
    program.insert(program.end(), {"program", dir.file("SETUP.KBD"), "--port", "COM1"});
    writeSetup(dir, "SETUP.KBD", KeyboardType::preh);
    ::chmod(dir.path().c_str(), 0755);
    // The folder was opened to other users just before. Otherwise the setup could not be read, and
    // the run would fail for that reason instead of the port.
    const ProgramResult refused = runProgram("/usr/bin/setpriv", program, "/", env);
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_TRUE(contains(refused.out, ": no permission (join the group dialout)")) << refused.out;
    // Not even the version query went out.
    EXPECT_TRUE(sim.lines().empty());
}

TEST(KbdtoolProgram, OnATerminalOneLinePerPortRedrawnInPlace) {
    TempDir dir;
    writeSetup(dir, "SETUP.KBD", KeyboardType::preh);
    Kbdsim a(dir, "a.txt"), b(dir, "b.txt");
    // A screen of 10 rows and 100 columns. As a terminal it makes kbdtool draw its progress, where
    // a pipe gets one line for each unit that ends.
    PtyScreen screen(10, 100);
    screen.start(KBDTOOL_EXE, {"program", "SETUP.KBD", "--port", "COM1", "--port", "COM2"},
                 dir.path(), {{"TALVO_COM1", a.path}, {"TALVO_COM2", b.path}});
    // Waits for the first progress to appear, so the next checks see the run while it is still
    // going on.
    ASSERT_TRUE(screen.waitForText("frames", 10000)) << screen.text();
    EXPECT_TRUE(contains(screen.line(0), "COM1  unit 1  [")) << screen.text();
    EXPECT_TRUE(contains(screen.line(1), "COM2  unit 1  [")) << screen.text();
    EXPECT_TRUE(contains(screen.line(0), " left  0 ok")) << screen.text();
    EXPECT_EQ(screen.waitExit(15000), 0);
    // Output may still be on its way when the process ends, so the screen is read only after this.
    screen.settle();
    // The closing text stands in the rows where the progress was, and the total follows in the
    // third row. Had the progress scrolled, these rows would hold something else. Only the first
    // 20 characters are compared, the length of the text expected.
    EXPECT_EQ(screen.line(0).substr(0, 20), "COM1  finished: 1 ok");
    EXPECT_EQ(screen.line(1).substr(0, 20), "COM2  finished: 1 ok");
    EXPECT_EQ(screen.line(2).substr(0, 22), "2 programmed, 0 failed");
}

}  // namespace
}  // namespace talvo::test
