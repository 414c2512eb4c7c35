/*
 * Turns a unit's record into a line of a report, as CSV or JSON, and picks the form from a file
 * name. The header line comes from kRecordFields, while csvRecord and jsonRecord each list the
 * fields by hand, so a field added or moved has to change in all three places. Nothing is kept
 * between calls or written to a file here.
 */
#include "rollout/unit_record.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace talvo {
namespace {

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

// Quotes a value only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b".
std::string csvField(std::string_view v) {
    if (v.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(v);
    std::string out = "\"";
    for (char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string_view resultName(UnitResult result) {
    switch (result) {
        case UnitResult::ok:
            return "ok";
        case UnitResult::failed:
            return "failed";
        case UnitResult::interrupted:
            return "interrupted";
    }
    return {};
}

std::string isoUtc(std::int64_t ms) {
    using namespace std::chrono;
    // Division rounds towards zero, so a time before 1970 is moved down first: -1 ms gives -1000 /
    // 1000 = -1, the last second of 1969, where -1 / 1000 would give 0.
    const sys_seconds t{std::chrono::seconds(ms >= 0 ? ms / 1000 : (ms - 999) / 1000)};
    const sys_days day = floor<days>(t);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> time{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buf;
}

std::optional<ReportFormat> reportFormatFor(std::string_view fileName) {
    const auto endsWith = [&](std::string_view ext) {
        // A name that is nothing but the extension has no format: ".csv" is refused, "a.csv" is
        // not.
        if (fileName.size() <= ext.size()) return false;
        const std::string_view tail = fileName.substr(fileName.size() - ext.size());
        for (std::size_t i = 0; i < ext.size(); ++i) {
            const char c = tail[i];
            if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != ext[i])
                return false;
        }
        return true;
    };
    if (endsWith(".csv")) return ReportFormat::csv;
    if (endsWith(".jsonl")) return ReportFormat::jsonLines;
    return std::nullopt;
}

std::string csvHeader() {
    std::string line;
    for (std::string_view f : kRecordFields) {
        if (!line.empty()) line += ',';
        line += f;
    }
    return line + "\n";
}

std::string csvRecord(const UnitRecord& r) {
    // The order must be that of kRecordFields, as only its place ties a value to its heading. A
    // missing ROM version leaves its field empty, so that the later ones stay in place.
    const std::string fields[] = {isoUtc(r.startedMs),
                                  isoUtc(r.endedMs),
                                  csvField(r.port),
                                  csvField(r.device),
                                  csvField(r.setup),
                                  r.setupSha256,
                                  std::to_string(r.keyboardType),
                                  r.romVersion ? std::to_string(*r.romVersion) : std::string(),
                                  std::to_string(r.frames),
                                  std::string(resultName(r.result)),
                                  csvField(r.error),
                                  secondsText(r.seconds)};
    std::string line;
    for (const std::string& f : fields) {
        // Compares addresses, not text: only the first element lies at `fields`, so an empty field
        // still gets its comma.
        if (&f != fields) line += ',';
        line += f;
    }
    return line + "\n";
}

std::string jsonRecord(const UnitRecord& r) {
    // The ordered type keeps the fields as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json j;
    j["started"] = isoUtc(r.startedMs);
    j["ended"] = isoUtc(r.endedMs);
    j["port"] = r.port;
    j["device"] = r.device;
    j["setup"] = r.setup;
    j["setup_sha256"] = r.setupSha256;
    j["keyboard_type"] = r.keyboardType;
    j["rom_version"] = r.romVersion ? nlohmann::ordered_json(*r.romVersion) : nullptr;
    j["frames"] = r.frames;
    j["result"] = resultName(r.result);
    j["error"] = r.error;
    // Milliseconds, as the other figures are measured.
    j["seconds"] = static_cast<double>(std::llround(r.seconds * 1000)) / 1000;
    // An indent of -1 keeps the object on one line. Bytes that are not valid UTF-8 are replaced,
    // where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace talvo
