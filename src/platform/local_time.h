// Calendar time on the machine's local wall clock.
#pragma once

#include <cstdint>
#include <optional>

namespace talvo {

struct LocalTime {
    int year = 1970;  // e.g. 2024
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;     // 0 to 23
    int minute = 0;
    int second = 0;
};

// The local date and time of a moment given in seconds since 1970 (UTC); nullopt for a moment
// the system cannot place.
std::optional<LocalTime> localTime(std::int64_t secondsSince1970);

}  // namespace talvo
