/*
 * Writes the state of a keyboard check as CSV, one line per step after the header line. It walks
 * the check's steps in their own order, so a step picked again replaces its earlier result in
 * place instead of adding a line.
 */
#include "layout/check_report.h"

#include "platform/cp437.h"

namespace talvo {
namespace {

// A field as CSV writes it: quoted, with its quotes doubled, when it holds a comma, a quote or
// a line end.
std::string field(const std::string& cp437) {
    // Converted to UTF-8 first, then quoted: a"b becomes "a""b".
    const std::string text = cp437::toUtf8(cp437);
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string_view resultName(CheckResult r) {
    switch (r) {
        case CheckResult::pass:
            return "pass";
        case CheckResult::fail:
            return "fail";
        case CheckResult::missing:
            return "missing";
    }
    return {};
}

}  // namespace

std::string checkReportCsv(const KeyCheck& check) {
    std::string csv = "row,col,level,expected,typed,result\n";
    for (const CheckStep& s : check.steps()) {
        if (s.card) {
            // A swipe belongs to no key, so its row and column stay empty.
            csv += ",,card,";
        } else {
            csv += std::to_string(s.row) + "," + std::to_string(s.column) + "," +
                   std::to_string(levelNumber(s.level)) + ",";
        }
        csv += field(s.expectedText) + ",";
        // A step without a result leaves the typed field empty.
        csv += (s.result == CheckResult::missing ? std::string() : field(s.typedText)) + ",";
        csv += std::string(resultName(s.result)) + "\n";
    }
    return csv;
}

}  // namespace talvo
