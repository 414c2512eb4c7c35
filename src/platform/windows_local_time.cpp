/*
 * Breaks seconds since 1970 into local date and time, or nothing if the C library refuses them.
 */
#include <ctime>

#include "platform/local_time.h"

namespace talvo {

std::optional<LocalTime> localTime(std::int64_t secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    if (::localtime_s(&tm, &t) != 0) return std::nullopt;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

}  // namespace talvo
