#include "device/sim_options.h"

#include <charconv>

namespace talvo {
namespace {

std::optional<long> number(std::string_view v, long max) {
    long n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0 || n > max)
        return std::nullopt;
    return n;
}

}  // namespace

SimOptionsParse parseSimOptions(std::string_view text) {
    SimOptions o;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (item.empty()) continue;
        const std::size_t eq = item.find('=');
        const std::string_view key = item.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        const auto bad = [&](std::string_view what) {
            return SimOptionsParse{std::nullopt, "simulated keyboard: " + std::string(what) +
                                                     " in '" + std::string(item) + "'"};
        };
        if (eq == std::string_view::npos) return bad("option without a value");
        if (key == "transcript") {
            if (value.empty()) return bad("empty transcript path");
            o.transcript = value;
        } else if (key == "version") {
            if (value == "none") {
                o.version.reset();
            } else if (auto n = number(value, 9)) {
                o.version = static_cast<int>(*n);
            } else {
                return bad("version must be 0 to 9 or none");
            }
        } else if (key == "fail" || key == "nak" || key == "badecho") {
            const auto n = number(value, 1000000);
            if (!n || *n == 0) return bad("frame numbers count from 1");
            (key == "fail" ? o.fail : key == "nak" ? o.nak : o.badEcho) = static_cast<int>(*n);
        } else if (key == "corners") {
            if (value == "never") {
                o.cornersMs.reset();
            } else if (auto n = number(value, 3600000)) {
                o.cornersMs = static_cast<std::uint32_t>(*n);
            } else {
                return bad("corners must be milliseconds or never");
            }
        } else if (key == "language") {
            const auto n = number(value, 8);
            if (!n) return bad("language must be 0 to 8");
            o.language = languageOfNumber(static_cast<std::uint16_t>(*n));
        } else if (key == "units") {
            const auto n = number(value, 1000000);
            if (!n || *n == 0) return bad("units count from 1");
            o.units = static_cast<int>(*n);
        } else if (key == "swap") {
            const auto n = number(value, 3600000);
            if (!n) return bad("swap must be milliseconds");
            o.swapMs = static_cast<std::uint32_t>(*n);
        } else {
            return bad("unknown option");
        }
    }
    return {o, {}};
}

}  // namespace talvo
