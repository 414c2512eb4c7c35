// The code set typed bytes are read in, from locales made here: a Latin-1 one compiled with
// localedef into a scratch folder (found through LOCPATH), and the C ones every system has.
#include "platform/locale_code_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

// A character map of ISO 8859-1 (byte n is U+00nn) and a locale source with the classes of the
// C locale, compiled into `dir`/xx_XX.ISO-8859-1. False when localedef could not make it.
bool makeLatin1Locale(const test::TempDir& dir) {
    std::string charmap =
        "<code_set_name> ISO-8859-1\n<mb_cur_max> 1\n<mb_cur_min> 1\n<escape_char> /\nCHARMAP\n";
    for (int b = 0; b < 256; ++b) {
        char line[32];
        std::snprintf(line, sizeof line, "<U%04X> /x%02x\n", b, b);
        charmap += line;
    }
    charmap += "END CHARMAP\n";
    dir.write("latin1.charmap", charmap);
    dir.write("xx_XX.source", "LC_CTYPE\nEND LC_CTYPE\n");
    // -c: written although the other categories are missing (localedef then exits with 1).
    const test::ProgramResult r =
        test::runProgram("/usr/bin/localedef",
                         {"-c", "-f", dir.file("latin1.charmap"), "-i", dir.file("xx_XX.source"),
                          dir.file("xx_XX.ISO-8859-1")},
                         dir.path());
    return (r.exitCode == 0 || r.exitCode == 1) && dir.exists("xx_XX.ISO-8859-1/LC_CTYPE");
}

TEST(LocaleCodeSet, ALatin1LocaleReadsEveryByteAsItsCharacter) {
    test::TempDir dir;
    ASSERT_TRUE(makeLatin1Locale(dir));
    ::setenv("LOCPATH", dir.path().c_str(), 1);
    const InputCodeSet latin1 = localeInputCodeSet("xx_XX.ISO-8859-1");
    // The same through the environment, as the program finds it.
    const char* before = std::getenv("LC_ALL");
    const std::string saved = before ? before : "";
    ::setenv("LC_ALL", "xx_XX.ISO-8859-1", 1);
    const InputCodeSet fromEnvironment = localeInputCodeSet();
    if (before)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
    ::unsetenv("LOCPATH");

    for (const InputCodeSet& set : {latin1, fromEnvironment}) {
        EXPECT_FALSE(set.utf8);
        EXPECT_EQ(set.character(0xE4), U'ä');
        EXPECT_EQ(set.character(0xF8), U'ø');
        EXPECT_EQ(set.character(0xB0), U'°');
        EXPECT_EQ(set.character(0x80), U'\u0080');
        EXPECT_EQ(set.character('a'), U'a');
    }
}

TEST(LocaleCodeSet, UtfEightAndLocalesThatTellNothingAreTakenAsUtfEight) {
    EXPECT_TRUE(localeInputCodeSet("C.UTF-8").utf8);
    EXPECT_TRUE(localeInputCodeSet("C").utf8);
    EXPECT_TRUE(localeInputCodeSet("POSIX").utf8);
    EXPECT_TRUE(localeInputCodeSet("xx_YY.NOT-INSTALLED").utf8);
    for (const char* name : {"UTF-8", "utf8", "ANSI_X3.4-1968", "US-ASCII", ""})
        EXPECT_TRUE(takenAsUtf8(name)) << name;
    for (const char* name : {"ISO-8859-1", "ISO-8859-15", "IBM437", "KOI8-R", "CP1252"})
        EXPECT_FALSE(takenAsUtf8(name)) << name;
}

}  // namespace
}  // namespace talvo
