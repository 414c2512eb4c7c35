// kbdtool legends: a printable sheet of key-cap legends (PDF, SVG or PNG by the extension).
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "kbdtool_commands.h"
#include "kbdtool_legend_loader.h"
#include "kbdtool_support.h"
#include "keys/keys_file_import.h"
#include "legends/legend_labels.h"
#include "platform/cp437.h"
#include "platform/environment.h"
#include "platform/local_time.h"

namespace talvo::kbdtool {

namespace {

// The initial values are the defaults: CLI11 overwrites a field only when its option is given.
struct LegendsOptions {
    std::vector<std::string> setups;
    std::string outFile;
    std::string labelsFile;
    std::string paper = "a4";
    double pitch = kDefaultPitch;
    std::string font = kDefaultLegendFont;
    int dpi = kDefaultPngDpi;
};

// Pads with zeros to a fixed width: 2024, 3, 5 gives 2024-03-05, ten characters and the terminator
// in a buffer of 16.
std::string dateText(int year, unsigned month, unsigned day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", year, month, day);
    return buf;
}

// The sheet's date: SOURCE_DATE_EPOCH (in UTC) when set, so that a build can make the same
// sheet twice; else today.
void sheetDate(SheetOptions& o) {
    // An unset variable and an empty one are treated alike: both lead to today's date.
    const std::string epoch = SystemEnvironment().get("SOURCE_DATE_EPOCH").value_or("");
    if (!epoch.empty()) {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch.c_str(), &end, 10);
        // The whole text must be a number that is not negative. For "12x" the end pointer stops at
        // the x, so the value is ignored and today's date is used, without a message.
        if (end && *end == '\0' && seconds >= 0) {
            using namespace std::chrono;
            const sys_seconds when{duration<long long>(seconds)};
            // Splits the seconds into whole days and a rest. For example 86461 is day 1 and 61
            // seconds, which gives the date 1970-01-02 and the time T00:01:01Z.
            const sys_days day = floor<days>(when);
            const year_month_day date{day};
            const hh_mm_ss time{when - day};
            o.date = dateText(static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                              static_cast<unsigned>(date.day()));
            char clock[16];
            std::snprintf(
                clock, sizeof clock, "T%02d:%02d:%02dZ", static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
            // The full time is set only on this path. With today's date createdTime keeps its
            // initial value.
            o.createdTime = o.date + clock;
            return;
        }
    }
    // The local calendar day is used here, in contrast to the UTC day above. If the local time
    // cannot be had, the date is left as it was.
    if (const auto today = localTime(std::time(nullptr))) {
        o.date = dateText(today->year, static_cast<unsigned>(today->month),
                          static_cast<unsigned>(today->day));
    }
}

// A labels file is a page of text; anything far larger is not one.
constexpr std::uint64_t kMaxLabelsBytes = 1 << 20;

// Reads the labels file into the sheet's options; false, with every bad line reported by its
// number as the keys-file import reports them, when it cannot be used.
bool readLabelsFile(FileSystem& fs, const std::string& name, const KeyboardSetup& setup,
                    SheetOptions& sheet) {
    const auto file = fs.openRead(cp437::fromUtf8(name));
    if (!file) {
        fail(name + ": Error reading labels file.");
        return false;
    }
    // Checked before the buffer is allocated, so a huge file costs no memory. Exactly 1048576
    // bytes is still accepted.
    if (file->size() > kMaxLabelsBytes) {
        fail(name + ": more than 1 MB, not a labels file");
        return false;
    }
    std::string bytes(static_cast<std::size_t>(file->size()), '\0');
    // An empty file skips the read and goes to readLabels as empty text, so it is not reported as
    // a read error.
    if (!bytes.empty() && !file->read(bytes.data(), bytes.size())) {
        fail(name + ": Error reading labels file.");
        return false;
    }
    // The setup is passed along so that the labels are read against the keyboard they are meant
    // for.
    LabelsFile labels = readLabels(bytes, setup);
    // All bad lines are listed before the one closing message, so the user can correct them in a
    // single pass.
    for (const LabelsError& e : labels.errors)
        std::cerr << name << ":" << e.line << ": " << keysErrorWords(e.what) << "\n";
    if (!labels.errors.empty()) {
        fail("errors found in labels file; nothing written");
        return false;
    }
    // The sheet is changed only here, after every check has passed; on each earlier return its
    // options are untouched.
    sheet.labels = std::move(labels.legends);
    sheet.labelsName = name;
    return true;
}

// Compares font names without regard to the case of letters, so asking for "dejavu sans" and
// getting "DejaVu Sans" does not count as a substitution.
bool sameFamily(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters: tolower is undefined for negative values, which bytes above 127 become
        // where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Runs the cheap checks first and writes last: library, output format, setups, labels, date,
// rendering, then the file. Each failure returns at once, so an existing sheet is not touched
// unless a new one has been rendered completely.
int runLegends(FileSystem& fs, const LegendsOptions& o) {
    std::string error;
    const LegendLibrary* legends = loadLegendLibrary(error);
    if (!legends) {
        fail(error);
        return legendLibraryMissingExit();
    }
    // The format comes from the output name alone, so a wrong extension is reported as a usage
    // error before any setup is read.
    const auto format = legends->sheetFormatForName(o.outFile);
    if (!format) {
        std::cerr << "kbdtool: " << o.outFile << ": the name must end in .pdf, .svg or .png\n";
        return kExitUsage;
    }
    KeyboardSetup setup;
    std::vector<std::string> errors;
    std::size_t leftOut = 0;
    if (!readSetups(fs, o.setups, setup, errors, leftOut)) return failAll(errors, leftOut);
    const std::string setupName = joinedNames(o.setups);
    SheetOptions sheet;
    // An exact comparison is enough: the option's transform has already turned "Letter" or
    // "LETTER" into "letter". Anything else that passes is a4.
    sheet.paper = o.paper == "letter" ? Paper::letter : Paper::a4;
    sheet.pitch = o.pitch;
    sheet.setupName = setupName;
    sheet.fontFamily = o.font;
    sheet.pngDpi = o.dpi;
    // Must come after the setups are read, because the labels are read against the finished setup.
    // Without --labels the sheet keeps its empty labels, and the legends come from the keys.
    if (!o.labelsFile.empty() && !readLabelsFile(fs, o.labelsFile, setup, sheet)) {
        return kExitFailure;
    }
    sheetDate(sheet);
    const SheetOutput out = legends->renderLegendSheet(setup, sheet, *format);
    // A rendering error travels in the result, so it has to be checked before fontUsed and bytes
    // are used.
    if (!out.error.empty()) return fail(setupName + ": " + out.error);
    // A substituted font is only mentioned on standard error; the sheet is still written and the
    // exit code stays that of success.
    if (!sameFamily(out.fontUsed, o.font)) {
        std::cerr << "kbdtool: font '" << o.font << "' not found, using '" << out.fontUsed << "'\n";
    }
    // The reason comes from the system layer in code page 437 and is converted back to UTF-8 for
    // the message.
    if (const WriteResult written = fs.writeFile(cp437::fromUtf8(o.outFile), out.bytes); !written) {
        return fail(o.outFile + ": cannot be written: " + cp437::toUtf8(written.reason));
    }
    return kExitOk;
}

}  // namespace

Command addLegendsCommand(CLI::App& app, FileSystem& fs) {
    auto o = std::make_shared<LegendsOptions>();
    auto* cmd = app.add_subcommand(
        "legends", "Print the key-cap legends: one sheet with a box per key at the key pitch");
    cmd->add_option("setup", o->setups,
                    "Setup file (any generation), or documents: a base and the overlays laid on "
                    "it")
        ->required();
    cmd->add_option("-o,--output", o->outFile, "Sheet to write: NAME.pdf, NAME.svg or NAME.png")
        ->required();
    cmd->add_option("--labels", o->labelsFile,
                    "Labels file (at most 1 MB): lines row,col,text[,small text] that replace "
                    "the legends derived from the keys (kbdtool export --labels writes one to "
                    "start from). In a field \\n breaks a line, \\, is a comma and \\\\ a "
                    "backslash; a field in double quotes, as spreadsheets write it, holds commas "
                    "and line breaks, with \"\" for a quote");
    // The transform both checks and rewrites the value: any spelling of case is accepted, and the
    // lower-case form is stored.
    cmd->add_option("--paper", o->paper, "Paper size: a4 or letter (default a4)")
        ->transform(CLI::IsMember({"a4", "letter"}, CLI::ignore_case));
    cmd->add_option("--pitch", o->pitch, "Key pitch in millimetres (default 19.05)")
        ->check(CLI::Range(8.0, 100.0));
    cmd->add_option("--font", o->font, "Font family (default DejaVu Sans)");
    cmd->add_option("--dpi", o->dpi, "Resolution of a PNG sheet (default 150)")
        ->check(CLI::Range(36, 1200));
    return {cmd, [&fs, o] { return runLegends(fs, *o); }};
}

}  // namespace talvo::kbdtool
