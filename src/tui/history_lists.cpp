/*
 * Stores recent texts per id by moving each added text to the front of its vector.
 */
#include "tui/history_lists.h"

#include <algorithm>

namespace talvo::tui {

void HistoryLists::add(std::uint16_t id, const std::string& text) {
    if (text.empty()) return;
    auto& l = lists_[id];
    l.erase(std::remove(l.begin(), l.end(), text), l.end());
    l.insert(l.begin(), text);
    if (l.size() > kMaxEntries) l.resize(kMaxEntries);
}

const std::vector<std::string>& HistoryLists::list(std::uint16_t id) const {
    // An unknown id gets this shared empty vector, since the const lookup adds no entry.
    static const std::vector<std::string> kNone;
    const auto it = lists_.find(id);
    return it == lists_.end() ? kNone : it->second;
}

}  // namespace talvo::tui
