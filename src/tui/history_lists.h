// The history lists of a run, one per id: the texts confirmed in input lines that carry that
// id, newest first, at most 20 each. The application keeps them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace talvo::tui {

class HistoryLists {
  public:
    static constexpr std::size_t kMaxEntries = 20;

    // Puts a text first in its list (an older copy goes); empty texts are not kept.
    void add(std::uint16_t id, const std::string& text);
    const std::vector<std::string>& list(std::uint16_t id) const;
    void clear() { lists_.clear(); }

  private:
    std::map<std::uint16_t, std::vector<std::string>> lists_;
};

}  // namespace talvo::tui
