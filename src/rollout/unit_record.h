// The record of one keyboard programmed (or not) in a rollout, and its forms in a report: a CSV
// line under a header line, or a JSON Lines object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvo {

enum class UnitResult { ok, failed, interrupted };
// "ok", "failed", "interrupted".
std::string_view resultName(UnitResult result);

// Text fields are UTF-8.
struct UnitRecord {
    std::int64_t startedMs = 0;  // UTC, milliseconds since 1970
    std::int64_t endedMs = 0;
    std::string port;    // as the command line named it: COM1, KBD, a device path
    std::string device;  // the device it is
    std::string setup;   // the setup file as named
    std::string setupSha256;
    int keyboardType = 0;
    std::optional<int> romVersion;  // the unit's answer to the version query
    int frames = 0;                 // key and memory frames sent to the unit
    UnitResult result = UnitResult::ok;
    std::string error;  // empty when ok
    double seconds = 0;
    int unit = 1;  // its place in its port's row (not a field of the report)
};

// The report's fields, in order.
inline constexpr std::string_view kRecordFields[] = {
    "started",       "ended",       "port",   "device", "setup", "setup_sha256",
    "keyboard_type", "rom_version", "frames", "result", "error", "seconds"};

// UTC in ISO 8601 to the second: 2024-05-01T12:00:03Z.
std::string isoUtc(std::int64_t ms);

enum class ReportFormat { csv, jsonLines };
// By the name's extension, in any case: .csv or .jsonl; nullopt for any other.
std::optional<ReportFormat> reportFormatFor(std::string_view fileName);

// The CSV header line and one record's line (RFC 4180 quoting), each with its line end.
std::string csvHeader();
std::string csvRecord(const UnitRecord& record);
// One record as a JSON object on one line, with its line end; rom_version is null when none.
std::string jsonRecord(const UnitRecord& record);

}  // namespace talvo
