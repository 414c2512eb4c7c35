#include "keys/key_name_index.h"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>
#include <vector>

#include "core/strings.h"

namespace talvo {
namespace {

unsigned char lowered(char c) {
    return lowCaseNational(static_cast<unsigned char>(c));
}

// The names of a table lowered and packed into eight bytes, sorted: a lookup is a binary search
// instead of a walk through up to 141 entries (every token of a programming run is looked up).
// It finds what the walk would: the first entry whose name equals the name without regard to
// case, searching up to the end entry or 141 entries.
class NameIndex {
  public:
    explicit NameIndex(std::span<const KeyNameEntry> table) {
        for (std::size_t i = 0; i < table.size() && i < 141; ++i) {
            const KeyNameEntry& e = table[i];
            if (e.length == 0) break;
            keys_.push_back({pack(e.nameView()), e.length, &e});
        }
        // Equal names keep their table order, and only the first of them stays.
        std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
            return std::tie(a.packed, a.length) < std::tie(b.packed, b.length);
        });
        keys_.erase(std::unique(keys_.begin(), keys_.end(),
                                [](const Key& a, const Key& b) {
                                    return a.packed == b.packed && a.length == b.length;
                                }),
                    keys_.end());
    }

    const KeyNameEntry* find(std::string_view name) const {
        if (name.empty() || name.size() > 8) return nullptr;
        const Key want{pack(name), static_cast<std::uint8_t>(name.size()), nullptr};
        const auto it =
            std::lower_bound(keys_.begin(), keys_.end(), want, [](const Key& a, const Key& b) {
                return std::tie(a.packed, a.length) < std::tie(b.packed, b.length);
            });
        if (it == keys_.end() || it->packed != want.packed || it->length != want.length) {
            return nullptr;
        }
        return it->entry;
    }

  private:
    struct Key {
        std::uint64_t packed;
        std::uint8_t length;
        const KeyNameEntry* entry;
    };
    static std::uint64_t pack(std::string_view name) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < name.size(); ++i)
            v |= static_cast<std::uint64_t>(lowered(name[i])) << (8 * i);
        return v;
    }
    std::vector<Key> keys_;
};

// Table 0 is the main table, 1 to 8 the national table of that language.
const NameIndex& tableIndex(std::uint16_t table) {
    static const std::array<NameIndex, kLanguageCount> indexes = [] {
        const auto national = [](KeyboardLanguage language) {
            return NameIndex(nationalKeyTable(language));
        };
        using L = KeyboardLanguage;
        return std::array<NameIndex, kLanguageCount>{
            NameIndex(keyNameTable()), national(L::uk),          national(L::spain),
            national(L::italy),        national(L::germany),     national(L::france),
            national(L::belgium),      national(L::switzerland), national(L::polish),
        };
    }();
    return indexes[table < kLanguageCount ? table : 0];
}

}  // namespace

const KeyNameEntry* findKeyName(std::uint16_t table, std::string_view name) {
    if (table > 8) return nullptr;
    return tableIndex(table).find(name);
}

}  // namespace talvo
