/*
 * Pins down the text of a unit's record as a CSV row and as a JSON line, and how a report file
 * collects such records. The format tests compare against literal text or parsed JSON, while the
 * file test compares the file's contents with what csvHeader, csvRecord and jsonRecord return.
 * Most of them share one failed unit whose values are awkward on purpose.
 */
#include "rollout/unit_record.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rollout/report_file.h"
#include "support/temp_dir.h"

namespace talvo {
namespace {

// The values exercise the formatting: a comma and quotes in the setup name, commas in the error,
// milliseconds that must be cut from the times, and a fourth decimal in the seconds that must go.
UnitRecord failedUnit() {
    UnitRecord r;
    r.startedMs = 1714564803123;
    r.endedMs = 1714564805999;
    r.port = "COM2";
    r.device = "/dev/ttyUSB1";
    r.setup = "shop, \"north\".KBD";
    // Two characters and 62 more give the 64 hex digits of a SHA-256.
    r.setupSha256 = "0f" + std::string(62, 'a');
    r.keyboardType = 5;
    r.romVersion = 3;
    r.frames = 40;
    r.result = UnitResult::failed;
    r.error = "Communication Error !! Cable not connected, wrong keyboard type or COM port.";
    r.seconds = 2.8764;
    return r;
}

TEST(UnitRecord, TimesAreUtcInIso8601) {
    // Times round down to the second, also before 1970: -1 ms belongs to 23:59:59 of the day
    // before, where division that truncates towards zero would give midnight. The 2000 case is the
    // leap day of a century year.
    const struct {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1714564803999, "2024-05-01T12:00:03Z"},
        {951782400000, "2000-02-29T00:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isoUtc(c.ms), c.text) << c.ms;
}

TEST(UnitRecord, TheReportsFormatIsTheNamesExtension) {
    EXPECT_EQ(reportFormatFor("audit.csv"), ReportFormat::csv);
    EXPECT_EQ(reportFormatFor("/var/log/AUDIT.CSV"), ReportFormat::csv);
    EXPECT_EQ(reportFormatFor("units.jsonl"), ReportFormat::jsonLines);
    // Only the last extension counts, and a name that is nothing but ".csv" has none.
    for (const char* name : {"audit.json", "audit", ".csv", "csv", "audit.csv.txt"})
        EXPECT_FALSE(reportFormatFor(name)) << name;
}

TEST(UnitRecord, CsvQuotesWhatNeedsIt) {
    EXPECT_EQ(csvHeader(),
              "started,ended,port,device,setup,setup_sha256,keyboard_type,rom_version,frames,"
              "result,error,seconds\n");
    // A field with a comma or a quote is wrapped in quotes and its own quotes are doubled, so
    // shop, "north".KBD becomes "shop, ""north"".KBD". 2.8764 seconds are written as 2.876.
    EXPECT_EQ(csvRecord(failedUnit()),
              "2024-05-01T12:00:03Z,2024-05-01T12:00:05Z,COM2,/dev/ttyUSB1,"
              "\"shop, \"\"north\"\".KBD\",0f" +
                  std::string(62, 'a') +
                  ",5,3,40,failed,\"Communication Error !! Cable not connected, wrong keyboard "
                  "type or COM port.\",2.876\n");
    UnitRecord ok;
    ok.port = "COM1";
    // An unset ROM version leaves its field empty, while the keyboard type and frame count print
    // 0.
    EXPECT_EQ(csvRecord(ok), "1970-01-01T00:00:00Z,1970-01-01T00:00:00Z,COM1,,,,0,,0,ok,,0.000\n");
}

TEST(UnitRecord, JsonLinesHoldEveryFieldOnOneLine) {
    const std::string line = jsonRecord(failedUnit());
    ASSERT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    const auto j = nlohmann::json::parse(line);
    std::vector<std::string> keys;
    // Plain nlohmann::json sorts its keys, so the order of the fields can be checked only on an
    // ordered parse.
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(line);
    for (auto it = ordered.begin(); it != ordered.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, std::vector<std::string>(std::begin(kRecordFields), std::end(kRecordFields)));
    EXPECT_EQ(j["setup"], "shop, \"north\".KBD");
    EXPECT_EQ(j["keyboard_type"], 5);
    EXPECT_EQ(j["rom_version"], 3);
    EXPECT_EQ(j["frames"], 40);
    EXPECT_EQ(j["result"], "failed");
    EXPECT_DOUBLE_EQ(j["seconds"].get<double>(), 2.876);
    EXPECT_TRUE(nlohmann::json::parse(jsonRecord(UnitRecord{}))["rom_version"].is_null());
}

TEST(ReportFile, RecordsAreAddedToWhatIsThereAndTheHeaderComesOnce) {
    test::TempDir dir;
    std::string reason;
    // The report is closed at the end of each pass, so the second open meets a file that already
    // has its header and one record.
    for (int run = 0; run < 2; ++run) {
        auto report = ReportFile::open(dir.file("audit.csv"), ReportFormat::csv, reason);
        ASSERT_TRUE(report) << reason;
        EXPECT_TRUE(report->write(failedUnit()));
    }
    EXPECT_EQ(dir.read("audit.csv"),
              csvHeader() + csvRecord(failedUnit()) + csvRecord(failedUnit()));

    auto lines = ReportFile::open(dir.file("units.jsonl"), ReportFormat::jsonLines, reason);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->write(failedUnit()));
    // The file is read while the report is still open, so a write must have reached it by the time
    // it returns.
    EXPECT_EQ(dir.read("units.jsonl"), jsonRecord(failedUnit()));

    EXPECT_FALSE(ReportFile::open(dir.file("no/such/folder.csv"), ReportFormat::csv, reason));
    EXPECT_FALSE(reason.empty());  // the system's words: "No such file or directory"
}

}  // namespace
}  // namespace talvo
