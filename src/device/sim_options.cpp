/*
 * Reads a comma-separated list of key=value items into a SimOptions that starts from its defaults.
 * Each item is looked up in a rule table whose functions check the value and store it, returning a
 * text when it is wrong. The first wrong item ends the parse with an error and no options, so a
 * caller never gets a half-read set. When a key is repeated, the later value replaces the earlier
 * one.
 */
#include "device/sim_options.h"

#include <charconv>

namespace talvo {
namespace {

// Accepts 0 to max, both included, and only if the whole text is used: an empty text, "5ms" or a
// negative number gives nullopt.
std::optional<long> number(std::string_view v, long max) {
    long n = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0 || n > max)
        return std::nullopt;
    return n;
}

using Wrong = std::optional<std::string_view>;  // what is wrong with an option's value

// A frame number, counted from 1, into `frame`.
Wrong setFrame(int& frame, std::string_view value) {
    // Zero is refused because it is the default that means no frame is picked.
    const auto n = number(value, 1000000);
    if (!n || *n == 0) return "frame numbers count from 1";
    frame = static_cast<int>(*n);
    return std::nullopt;
}

// Each option and how its value is set.
struct OptionRule {
    std::string_view key;
    Wrong (*apply)(SimOptions& o, std::string_view value);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. Keys are compared exactly, case included.
constexpr OptionRule kOptionRules[] = {
    {"transcript",
     [](SimOptions& o, std::string_view value) -> Wrong {
         if (value.empty()) return "empty transcript path";
         o.transcript = value;
         return std::nullopt;
     }},
    {"version",
     [](SimOptions& o, std::string_view value) -> Wrong {
         const auto n = number(value, 9);
         // "none" is no number either, so it passes this test with n empty, and the next line
         // stores nullopt: the keyboard then leaves the version request unanswered.
         if (value != "none" && !n) return "version must be 0 to 9 or none";
         o.version = n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
         return std::nullopt;
     }},
    {"fail", [](SimOptions& o, std::string_view value) { return setFrame(o.fail, value); }},
    {"nak", [](SimOptions& o, std::string_view value) { return setFrame(o.nak, value); }},
    {"badecho", [](SimOptions& o, std::string_view value) { return setFrame(o.badEcho, value); }},
    {"corners",
     [](SimOptions& o, std::string_view value) -> Wrong {
         // As with version, "never" leaves n empty and is stored as nullopt. The upper limit is
         // one hour.
         const auto n = number(value, 3600000);
         if (value != "never" && !n) return "corners must be milliseconds or never";
         o.cornersMs =
             n ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*n)) : std::nullopt;
         return std::nullopt;
     }},
    {"language",
     [](SimOptions& o, std::string_view value) -> Wrong {
         // The range check also makes the narrowing to 16 bits lossless.
         const auto n = number(value, 8);
         if (!n) return "language must be 0 to 8";
         o.language = languageOfNumber(static_cast<std::uint16_t>(*n));
         return std::nullopt;
     }},
    {"units",
     [](SimOptions& o, std::string_view value) -> Wrong {
         const auto n = number(value, 1000000);
         if (!n || *n == 0) return "units count from 1";
         o.units = static_cast<int>(*n);
         return std::nullopt;
     }},
    {"swap",
     [](SimOptions& o, std::string_view value) -> Wrong {
         const auto n = number(value, 3600000);
         if (!n) return "swap must be milliseconds";
         o.swapMs = static_cast<std::uint32_t>(*n);
         return std::nullopt;
     }},
};

// Sets the option `key` to `value`; what is wrong with them, when something is.
Wrong applyOption(SimOptions& o, std::string_view key, std::string_view value) {
    for (const OptionRule& rule : kOptionRules) {
        if (rule.key == key) return rule.apply(o, value);
    }
    return "unknown option";
}

}  // namespace

SimOptionsParse parseSimOptions(std::string_view text) {
    SimOptions o;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // The last item needs its own case: npos + 1 wraps to 0, so substr would return the same
        // text again and the loop would not end.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Doubled or trailing commas are allowed: "fail=2,,nak=3," sets two options.
        if (item.empty()) continue;
        // Only the first '=' splits, so a transcript path may contain one; a comma in it would end
        // the item.
        const std::size_t eq = item.find('=');
        const Wrong wrong = eq == std::string_view::npos
                                ? "option without a value"
                                : applyOption(o, item.substr(0, eq), item.substr(eq + 1));
        if (wrong) {
            return SimOptionsParse{std::nullopt, "simulated keyboard: " + std::string(*wrong) +
                                                     " in '" + std::string(item) + "'"};
        }
    }
    return {o, {}};
}

}  // namespace talvo
