// A profile for kbdtool check: a small JSON document of what the program that reads the
// keyboard's output needs of a setup (its trailer, track 1, sentinels, the length of its card
// field, the keys it must have).
//
//     {"description": "...", "trailerKey": "[Enter]", "readsTrack1": false,
//      "keepsSentinels": false, "maxFieldCharacters": 40,
//      "requiredKeys": [{"name": "Total", "lower": "[F12]"}]}
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "link/setup_check.h"

namespace talvo {

// Reads a profile's text (UTF-8 JSON); false with the errors, each naming its field, when it is
// not one.
bool readCheckProfile(std::string_view text, CheckProfile& profile,
                      std::vector<std::string>& errors);

}  // namespace talvo
