/*
 * Pins the string helpers to exact results, mostly with tables of inputs and expected values.
 * Several helpers report a position counted from 1, and these tests fix what that position is when
 * the input is empty, ends early or holds no match. Text is in single bytes, so letters above 7Fh
 * are written as hex escapes. The tests share no state and can run in any order.
 */
#include "core/strings.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(Strings, HexByte) {
    EXPECT_EQ(hexByte(10), "0A");
    EXPECT_EQ(hexByte(255), "FF");
    EXPECT_EQ(hexByte(0), "00");
}

TEST(Strings, StrToIntAndToNumber) {
    struct Case {
        const char* text;
        bool ok;
        std::int16_t value;
    };
    // On failure the value is the position, counted from 1, of the character that stopped the
    // conversion: 3 for "12a", and length + 1 where the text ends too early, as with "-". On
    // success the 32-bit number keeps its low 16 bits, so 70000 gives 70000 - 65536 = 4464 and
    // 2147483647 gives -1.
    const Case cases[] = {
        {"12  ", true, 12},        {"1 2", false, 2},        {"  -7", true, -7},
        {"+5", true, 5},           {"$1F", true, 31},        {"$ff", true, 255},
        {"70000", true, 4464},     {"", false, 1},           {"-", false, 2},
        {"abc", false, 1},         {"12a", false, 3},        {"2147483647", true, -1},
        {"2147483648", false, 11}, {"-2147483648", true, 0}, {"$", false, 2},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that leaves n unwritten fails.
        std::int16_t n = -99;
        EXPECT_EQ(strToInt(c.text, n), c.ok) << c.text;
        EXPECT_EQ(n, c.value) << c.text;
    }
    EXPECT_EQ(toNumber(" 7 "), 7);
    // Unlike strToInt, toNumber gives 0 for bad text, not the error position.
    EXPECT_EQ(toNumber("abc"), 0);
    EXPECT_EQ(toNumber("$1F"), 31);
    EXPECT_EQ(toNumber("70000"), 4464);
    EXPECT_EQ(toNumber("\t300\r"), 300);
    EXPECT_EQ(toNumber(std::string(10000, '9')), 0);
}

TEST(Strings, Padding) {
    EXPECT_EQ(padRightBlank("AB", 5), "AB   ");
    EXPECT_EQ(padRightBlank("ABCDEF", 5), "ABCDEF");
    EXPECT_EQ(padLeft("7", '0', 3), "007");
    EXPECT_EQ(padLeftBlank("12", 2), "12");
    // Of the five blanks to add, the odd one goes to the right: two before, three after.
    EXPECT_EQ(centerBlank("AB", 7), "  AB   ");
    EXPECT_EQ(center("<#>", '*', 5), "*<#>*");
    EXPECT_EQ(centerBlank("TOOLONG", 5), "TOOLONG");
    // The result stops at 255 characters, whatever width is asked for.
    EXPECT_EQ(padRight("", 'x', 300).size(), 255u);
    EXPECT_EQ(intToStr(-42), "-42");
}

TEST(Strings, TrimBlanksRemovesControlCharacters) {
    EXPECT_EQ(trimBlanks("\t a b \r\n"), "a b");
    // The explicit length 3 is needed: without it the string would end at the leading zero byte
    // and be empty.
    EXPECT_EQ(trimBlanks(std::string("\0x\x1F", 3)), "x");
    EXPECT_EQ(trimBlanks("   "), "");
}

TEST(Strings, WordN) {
    const CharSet comma{','};
    // A run of delimiters counts as one, so "a,,b,c" has the words a, b and c.
    EXPECT_EQ(wordN(2, "a,,b,c", comma), "b");
    EXPECT_EQ(wordN(4, "a,,b,c", comma), "");
    EXPECT_EQ(wordN(0, "a", comma), "");
    EXPECT_EQ(wordN(1, ",,x", comma), "x");
    const CharSet dots{0xF9};
    // The literal is split because a hex escape takes in all hex digits that follow; unsplit, F1
    // would become part of the F9 escape.
    EXPECT_EQ(wordN(2,
                    "\xF9"
                    "F1\xF9"
                    "1\xF9",
                    dots),
              "1");
    EXPECT_EQ(wordN(1, "Func1", dots), "Func1");
}

TEST(Strings, FileNames) {
    struct Case {
        const char* name;
        const char* withExtension;
        const char* fileName;
        const char* pathName;
    };
    // Only a dot in the last part of the path counts as an extension, so "dir.d/name" still gets
    // one. The path name loses its closing separator except at a root, where "C:\" and "C:" would
    // mean different directories.
    const Case cases[] = {
        {"A", "A.KBD", "A", ""},
        {"A.TXT", "A.TXT", "A.TXT", ""},
        {"..\\A", "..\\A.KBD", "A", ".."},
        {"C:\\DIR\\X.KBD", "C:\\DIR\\X.KBD", "X.KBD", "C:\\DIR"},
        {"C:\\X", "C:\\X.KBD", "X", "C:\\"},
        {"\\X", "\\X.KBD", "X", "\\"},
        {"C:X", "C:X.KBD", "X", "C:"},
        {"/home/u/a.kbd", "/home/u/a.kbd", "a.kbd", "/home/u"},
        {"dir.d/name", "dir.d/name.KBD", "name", "dir.d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultExtension(c.name, "KBD"), c.withExtension) << c.name;
        EXPECT_EQ(justFileName(c.name), c.fileName) << c.name;
        EXPECT_EQ(justPathName(c.name), c.pathName) << c.name;
    }
    std::size_t dot = 99;
    EXPECT_FALSE(hasExtension("NOEXT", dot));
    EXPECT_EQ(dot, 0u);
    EXPECT_TRUE(hasExtension("A.B.C", dot));
    // The position is that of the last dot, counted from 1; 0 above means there is none.
    EXPECT_EQ(dot, 4u);
    EXPECT_EQ(justFileName(std::string(100, 'x')).size(), 64u);
}

TEST(Strings, AddBackslashAndFullPathName) {
    EXPECT_EQ(addBackslash(""), "");
    // A bare drive stays as it is, since a backslash would turn its current directory into its
    // root.
    EXPECT_EQ(addBackslash("C:"), "C:");
    EXPECT_EQ(addBackslash("C:\\W"), "C:\\W\\");
    EXPECT_EQ(addBackslash("/work"), "/work/");
    EXPECT_EQ(addBackslash("/"), "/");
    // With a current directory that has no drive, the drive letter of a relative name is dropped.
    EXPECT_EQ(fullPathName("D:X", "/w"), "/w/X");
    EXPECT_EQ(fullPathName("C:\\X", "/w"), "C:\\X");
    EXPECT_EQ(fullPathName("", "/w"), "/w/");
    EXPECT_EQ(fullPathName("/abs/x", "/w"), "/abs/x");
    EXPECT_EQ(fullPathName("x.kbd", "/"), "/x.kbd");
    EXPECT_EQ(fullPathName("x.kbd", "/w"), "/w/x.kbd");
    // Where the current directory has a drive, names keep to drives.
    const auto driveDirectory = [](char drive) {
        return drive == 'D' ? std::string("D:\\W") : std::string();
    };
    const struct {
        const char* name;
        const char* current;
        const char* full;
    } drives[] = {
        {"D:X", "C:\\WORK", "D:\\W\\X"},      {"d:X", "C:\\WORK", "D:\\W\\X"},
        {"C:X", "C:\\WORK", "C:\\WORK\\X"},   {"E:X", "C:\\WORK", "E:\\X"},
        {"\\X", "C:\\WORK", "C:\\X"},         {"/X", "D:\\", "D:/X"},
        {"\\\\srv\\x", "C:\\", "\\\\srv\\x"}, {"", "C:\\", "C:\\"},
        {"X.KBD", "C:\\", "C:\\X.KBD"},       {"E:\\X", "C:\\", "E:\\X"},
    };
    for (const auto& d : drives)
        EXPECT_EQ(fullPathName(d.name, d.current, driveDirectory), d.full) << d.name;
}

TEST(Strings, NationalCase) {
    EXPECT_EQ(upperStr("\x87"
                       "a"),
              "\x80"
              "A");                         // ça -> ÇA
    EXPECT_EQ(upCaseNational(0x82), 0x90);  // é -> É
    // The code page has no capital for this letter, so the accent is lost; going down, 83h stays
    // as it is.
    EXPECT_EQ(upCaseNational(0x83), 'A');   // â -> A
    EXPECT_EQ(upCaseNational(0xA6), 'A');
    EXPECT_EQ(upCaseNational(0xA7), 'O');
    // The character just after z, as '[' below is just after Z, to catch a range that is one too
    // wide.
    EXPECT_EQ(upCaseNational('{'), '{');
    EXPECT_EQ(upCaseNational(0xE1), 0xE1);
    EXPECT_EQ(lowerStr("AZ\x9A\xA5"), "az\x81\xA4");
    EXPECT_EQ(lowCaseNational(0x83), 0x83);
    EXPECT_EQ(lowCaseNational('['), '[');
}

}  // namespace
}  // namespace talvo
