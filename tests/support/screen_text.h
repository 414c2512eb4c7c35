// Whether a screen shows a text anywhere: a screen captured row by row, or the virtual
// terminal as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/virtual_terminal.h"

namespace talvo::test {

inline bool screenShows(const std::vector<std::string>& rows, std::string_view text) {
    for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

inline std::vector<std::string> screenRows(tui::VirtualTerminal& term) {
    std::vector<std::string> rows;
    for (int y = 0; y < term.size().y; ++y)
        rows.push_back(term.text(y));
    return rows;
}

inline bool screenShows(tui::VirtualTerminal& term, std::string_view text) {
    return screenShows(screenRows(term), text);
}

}  // namespace talvo::test
