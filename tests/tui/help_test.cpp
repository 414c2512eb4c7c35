// The help file reader and the help window.
#include "tui/help_file.h"

#include "platform/file_system.h"
#include "support/temp_dir.h"
#include "tui/help_window.h"
#include "tui_fixture.h"

namespace talvo::tui::test {
namespace {

const char* kHelp =
    "TALVO HELP 1\n"
    "; the shell's topics\n"
    ".topic 1000\n"
    " About TALVO\n"
    "\n"
    " See the {Keyboard menu:1200} and {Configure:0x4BA}.\n"
    ".topic 1200, 1210\n"
    " Keyboard menu: {{braces}} stay.\n"
    " Back to {About:1000}.\n"
    "\n"
    "\n";

TEST(HelpFileReader, ReadsTopicsAndCrossReferences) {
    const auto f = HelpFile::parse(kHelp);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->topicCount(), 2u);
    const HelpTopic& about = f->topic(1000);
    ASSERT_EQ(about.lines.size(), 3u);
    EXPECT_EQ(about.lines[2], " See the Keyboard menu and Configure.");
    ASSERT_EQ(about.refs.size(), 2u);
    EXPECT_EQ(about.refs[0].column, 9);
    EXPECT_EQ(about.refs[0].length, 13);
    EXPECT_EQ(about.refs[0].target, 1200);
    EXPECT_EQ(about.refs[1].target, 1210);
    EXPECT_EQ(&f->topic(1210), &f->topic(1200));  // one topic for several contexts
    EXPECT_EQ(f->topic(1200).lines.size(), 2u);   // trailing blank lines dropped
    EXPECT_EQ(f->topic(1200).lines[0], " Keyboard menu: {braces} stay.");
    EXPECT_FALSE(f->hasTopic(42));
    EXPECT_EQ(f->topic(42).lines[1], " No help available in this context.");
    // UTF-8 text is taken as such.
    const auto u = HelpFile::parse("TALVO HELP\n.topic 0\ncaf\xc3\xa9\n");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->topic(0).lines[0], "caf\x82");
}

TEST(HelpFileReader, AnythingElseIsNoHelpFile) {
    const char* bad[] = {
        "",
        "HELP\n.topic 1\nx\n",  // no signature
        "TALVO HELP\n",         // no topic
        "TALVO HELP\ntext before a topic\n",
        "TALVO HELP\n.topic\nx\n",           // no context
        "TALVO HELP\n.topic 70000\nx\n",     // out of range
        "TALVO HELP\n.topic 1\n.topic 1\n",  // twice
        "TALVO HELP\n.topic 1\nan {open reference\n",
        "TALVO HELP\n.topic 1\na {reference:without} number\n",
        "\x00\x01\x02\xff\xfe",
    };
    for (const char* b : bad)
        EXPECT_FALSE(HelpFile::parse(b)) << testing::PrintToString(std::string(b));
    EXPECT_FALSE(HelpFile::parse(std::string(HelpFile::kMaxBytes + 1, 'x')));
    // A very long line is cut, not refused.
    const auto f = HelpFile::parse("TALVO HELP\n.topic 1\n" + std::string(5000, 'a') + "\n");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->topic(1).lines[0].size(), HelpFile::kMaxLineLength);
}

TEST_F(TuiTest, HelpWindowShowsATopicAndFollowsCrossReferences) {
    talvo::test::TempDir dir;
    dir.write("TALVH.HLP", kHelp);
    PosixFileSystem files(dir.path());
    EXPECT_FALSE(showHelp(files, "MISSING.HLP", 1000));
    term.action([&] {
        app.flushScreen();
        // 50 x 18, centred on the desktop: screen columns 15 to 64, rows 3 to 20.
        EXPECT_NE(term.text(15, 3, 50).find(" Help "), std::string::npos);
        EXPECT_EQ(term.attr(15, 3), 0x3F);  // active help frame
        EXPECT_EQ(term.text(16, 4, 12), " About TALVO");
        EXPECT_EQ(term.attr(16, 4), 0x30);  // text
        EXPECT_EQ(term.attr(25, 6), 0x1E);  // the selected cross reference
        EXPECT_EQ(term.attr(43, 6), 0x3E);  // another one
    });
    term.keys({kbTab, kbShiftTab, kbEnter});  // to "Keyboard menu"
    term.action([&] {
        app.flushScreen();
        EXPECT_EQ(term.text(16, 4, 15), " Keyboard menu:");
    });
    term.click(26, 5);  // "About" in line 2 of the Keyboard topic
    term.action([&] {
        app.flushScreen();
        EXPECT_EQ(term.text(16, 4, 12), " About TALVO");
    });
    term.key(kbBack);
    term.action([&] {
        app.flushScreen();
        EXPECT_EQ(term.text(16, 4, 15), " Keyboard menu:");
    });
    term.key(kbEsc);
    EXPECT_TRUE(showHelp(files, "talvh.hlp", 1000));  // names are found without regard to case
}

TEST_F(TuiTest, HelpShowsAboveAnOpenMenuBox) {
    talvo::test::TempDir dir;
    dir.write("TALVH.HLP", kHelp);
    PosixFileSystem files(dir.path());
    term.keys({0x2100, kbDown});  // the File box open, its second item highlighted
    term.action([&] {
        EXPECT_TRUE(showHelp(files, "TALVH.HLP", 1000));
        EXPECT_EQ(app.commands, std::vector<std::uint16_t>{});
    });
    term.action([&] {
        // The help window's corner and heading lie where the box is: the help is on top.
        EXPECT_EQ(term.cells().at(15, 3).ch, 0xC9);
        EXPECT_EQ(term.text(16, 4, 12), " About TALVO");
    });
    term.key(kbEsc);  // help
    term.action([&] { EXPECT_EQ(term.text(6, 3, 7), "Open..."); });
    term.keys({kbEsc, kbEsc});
    runUntilQuit();
}

}  // namespace
}  // namespace talvo::tui::test
