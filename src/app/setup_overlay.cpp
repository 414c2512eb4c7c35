/*
 * Lays setup documents over one another to build one setup, and writes the overlay that holds the
 * differences between two setups. The merger keeps the last value given for a field together with
 * the document and path it came from, so that an error in the merged result can be reported where
 * it arose. The order is fixed: add the documents, make the merged one, build from it, then trace
 * its errors back, which relies on the key numbers noted while merging. Unless there are no
 * documents, a setup is handed out only when no fault was found; otherwise the faults are sorted
 * and cut to the limit.
 */
#include "setup_overlay.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "core/strings.h"
#include "json_path.h"
#include "keys/setup_text.h"
#include "setup_json.h"

namespace talvo {
namespace {

using nlohmann::json;

// Where a field of the merged document came from.
struct Origin {
    // The index in the list passed to buildFromDocuments; the path is the one within that
    // document.
    std::size_t document = 0;
    std::string path;
};

// A key of the merged document: its fields as the last document to give each left them.
struct MergedKey {
    // Row and column are not among the fields: the key number under which the entry is stored
    // stands for them.
    std::map<std::string, json> fields;
    std::map<std::string, Origin> origins;  // by field
    Origin origin;                          // the last key object that named the key
};

// A null pointer means the name is absent, or the value is no object. A field given as null yields
// a pointer to a JSON null, which callers have to test for themselves.
const json* member(const json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Compared as 64-bit before narrowing, so a huge number cannot wrap into the range.
std::optional<int> integerIn(const json* v, int low, int high) {
    if (!v || !v->is_number_integer()) return std::nullopt;
    const auto n = v->get<std::int64_t>();
    if (n < low || n > high) return std::nullopt;
    return static_cast<int>(n);
}

// Later documents win over earlier ones, so they must be added in order. Faults go straight into
// the caller's list, which has to outlive the merger.
class Merger {
  public:
    explicit Merger(std::vector<DocumentFault>& faults) : faults_(faults) {}

    void add(std::size_t index, const json& document) {
        if (!document.is_object()) return;
        for (const char* section : {"keyboard", "stripeReader"}) {
            const json* fields = member(document, section);
            if (!fields || !fields->is_object()) continue;
            for (const auto& [name, value] : fields->items()) {
                const std::string path = fieldPath(section, name);
                // Sections merge field by field: if the first document gives keyClick and language
                // and the second only language, keyClick stays. A value is replaced whole, so a
                // later {hex} does not mix with an earlier {text} and disagree with it.
                sections_[section][name] = value;
                origins_[path] = {index, path};
            }
        }
        const json* keys = member(document, "keys");
        if (!keys || !keys->is_array()) return;
        // Starts empty for each document: a key repeated within one is a fault, while the same key
        // in a later document is an overlay.
        std::map<int, std::string> given;  // key number: the path of this document that gave it
        for (std::size_t i = 0; i < keys->size(); ++i)
            addKey(index, (*keys)[i], elementPath("keys", i), given);
    }

    // The merged document, its keys in key-number order.
    json document() {
        json out = json::object();
        for (const auto& [section, fields] : sections_)
            out[section] = fields;
        json keys = json::array();
        // Refilled in step with the array: if keys 5 and 3 were given, keys[0] is key 3 and
        // keys[1] is key 5.
        numbers_.clear();
        for (const auto& [number, key] : keys_) {
            const KeyPosition at = keyPosition(number);
            json k = {{"row", at.row}, {"column", at.column}};
            for (const auto& [name, value] : key.fields)
                k[name] = value;
            keys.push_back(std::move(k));
            numbers_.push_back(number);
        }
        out["keys"] = std::move(keys);
        return out;
    }

    // An error of the merged document's build, named by the document and place that gave it.
    DocumentFault origin(const std::string& error, std::size_t lastDocument) const {
        // Split at the first ": ", since the message may contain another. An error "keys[1].lower:
        // ..." gives m = 1 and the field "lower", and is then renamed to the path under which that
        // field was given, perhaps "keys[0].lower" of another document.
        const auto colon = error.find(": ");
        const std::string path = error.substr(0, colon);
        const std::string message = colon == std::string::npos ? error : error.substr(colon + 2);
        // keys[m] of the merged document is the m-th key in key-number order.
        if (path.rfind("keys[", 0) == 0) {
            const auto close = path.find(']');
            const std::size_t m = std::stoul(path.substr(5, close - 5));
            if (m < numbers_.size()) {
                const MergedKey& key = keys_.at(numbers_[m]);
                const std::string field =
                    close + 1 < path.size() ? path.substr(close + 2) : std::string();
                // Only the field directly under the key has an origin; anything deeper in the path
                // is put back behind the original path.
                const std::string name = field.substr(0, field.find_first_of(".["));
                if (const auto f = key.origins.find(name);
                    !name.empty() && f != key.origins.end()) {
                    return {f->second.document,
                            pathMessage(f->second.path + field.substr(name.size()), message)};
                }
                // Reached when the error concerns the key as a whole or a field no document gave.
                // The last document to name the key answers for it.
                return {key.origin.document,
                        pathMessage(key.origin.path + path.substr(close + 1), message)};
            }
        }
        if (const auto o = origins_.find(path); o != origins_.end()) {
            return {o->second.document, pathMessage(o->second.path, message)};
        }
        // With no known source the error keeps its own path and is put down to the last document.
        return {lastDocument, error};
    }

  private:
    void addKey(std::size_t index, const json& k, const std::string& path,
                std::map<int, std::string>& given) {
        const json* column = member(k, "column");
        const json* col = member(k, "col");
        // Both names are accepted for the column, and null counts as not given, so {"col": 3,
        // "column": null} is column 3.
        const bool hasColumn = column && !column->is_null();
        const bool hasCol = col && !col->is_null();
        if (hasColumn && hasCol) {
            fault(index, path, "col and column both given; give one of them");
            return;
        }
        const auto r = integerIn(member(k, "row"), 1, kRows);
        if (!r) return;  // the schema has said so
        const json* c = hasColumn ? column : col;
        // With neither name given, c is a null pointer or points to a JSON null; both end here.
        if (!c || !c->is_number_integer()) {
            fault(index, path, "column is missing");
            return;
        }
        const auto cc = integerIn(c, 1, kColumns);
        if (!cc) return;  // the schema has said so
        const int n = keyNumber(*r, *cc);
        // emplace keeps the path already stored, so the message can name the first place. The
        // repeated object is dropped whole and the first one stands.
        const auto [seen, fresh] = given.emplace(n, path);
        if (!fresh) {
            fault(index, path,
                  "key " + intToStr(*r) + "," + intToStr(*cc) + " is given twice (also " +
                      seen->second + ")");
            return;
        }
        MergedKey& key = keys_[n];
        // Forgets what earlier documents gave for this key, origins included, before this object's
        // own fields are taken. The key stays in the merged document, where fields not given again
        // take a new setup's values. A false has no effect.
        if (const json* clear = member(k, "clear"); clear && clear->is_boolean() && *clear) {
            key = MergedKey{};
        }
        key.origin = {index, path};
        for (const auto& [name, value] : k.items()) {
            // These say which key is meant or how to merge it, and are not content. Other names
            // are passed on as they are, null values too.
            if (name == "row" || name == "column" || name == "col" || name == "clear") continue;
            key.fields[name] = value;
            key.origins[name] = {index, fieldPath(path, name)};
        }
    }

    void fault(std::size_t index, const std::string& path, const std::string& message) {
        faults_.push_back({index, pathMessage(path, message)});
    }

    std::vector<DocumentFault>& faults_;
    std::map<std::string, json> sections_;
    std::map<std::string, Origin> origins_;  // by path of a keyboard or stripe-reader field
    std::map<int, MergedKey> keys_;
    // Filled by document(); until then origin() cannot trace a key's error.
    std::vector<int> numbers_;  // key numbers in the order of the merged document's keys
};

// The document builds first: by document, then by place in it.
void sortAndCap(std::vector<DocumentFault>& faults, std::size_t& leftOut) {
    // Errors of the build are appended after those of all the documents, so sorting brings them to
    // their place. Being stable, it keeps faults at the same place in the order they were found.
    std::stable_sort(faults.begin(), faults.end(),
                     [](const DocumentFault& a, const DocumentFault& b) {
                         if (a.document != b.document) return a.document < b.document;
                         return errorBefore(a.error, b.error);
                     });
    if (faults.size() > kMaxDocumentErrors) {
        // Added to what the documents already left out: 25 faults with 3 left out before become 20
        // listed and 8 left out.
        leftOut += faults.size() - kMaxDocumentErrors;
        faults.resize(kMaxDocumentErrors);
    }
}

// The fields an overlay may hold. A new field of setupToJson has to be entered here or in the
// stripe reader's list, or its changes would be missed.
constexpr std::array<const char*, 5> kKeyboardFields = {"type", "keyClick", "macroPlayDelay",
                                                        "keyDelayTime", "language"};
constexpr std::array<const char*, 7> kStripeFields = {"tracks",    "options",      "dataPlayDelay",
                                                      "headerKey", "separatorKey", "interTrackKey",
                                                      "trailerKey"};
constexpr std::array<const char*, 3> kLevelFields = {"lower", "func1", "func2"};

bool allZero(std::string_view code) {
    return code.find_first_not_of('\0') == std::string_view::npos;
}

// The overlay of the fields that differ.
json differingFields(const KeyboardSetup& base, const KeyboardSetup& setup) {
    // Going through the documents compares delays as they are stored: "300" and "44" count as
    // equal, since both are written as "44".
    const json from = setupToJson(base);
    const json to = setupToJson(setup);
    json overlay = json::object();
    for (const auto& [section, fields] :
         {std::pair{"keyboard",
                    std::vector<const char*>(kKeyboardFields.begin(), kKeyboardFields.end())},
          std::pair{"stripeReader",
                    std::vector<const char*>(kStripeFields.begin(), kStripeFields.end())}}) {
        for (const char* f : fields) {
            // Reading a const json with [] requires the field to exist, so the lists may name only
            // what setupToJson writes. The section itself appears with its first difference.
            if (from[section][f] != to[section][f]) overlay[section][f] = to[section][f];
        }
    }
    const bool keypad = keyboardTypeTraits(setup.options.keyboardType).keypad;
    json keys = json::array();
    for (int n = 1; n <= kKeyCount; ++n) {
        const KeyEntry& a = base.key(n);
        const KeyEntry& b = setup.key(n);
        const KeyPosition at = keyPosition(n);
        // A keypad empties the keys beside it by its rule: a code of zeros is as good as its.
        const bool besidePad = keypad && isOutsideKeypad(at.row, at.column);
        json key = json::object();
        for (std::size_t level = 0; level < kLevelFields.size(); ++level) {
            const DefinitionText& d = b.definition[level];
            if (a.definition[level] == d.str()) continue;
            // An emptied level has to be given as null; leaving it out would keep the base's
            // definition.
            key[kLevelFields[level]] =
                d.empty() ? json(nullptr) : definitionToJson(d, setup.options.language);
        }
        // If the base's code is "00 00" and the setup's is empty, a key beside the pad is not
        // listed for that alone.
        if (a.keyCode != b.keyCode.str() && !(besidePad && allZero(a.keyCode))) {
            key["keyCode"] = hexBytes(b.keyCode);
        }
        if (a.repeatLevels != b.repeatLevels) key["repeatLevels"] = b.repeatLevels;
        if (a.shape != b.shape) key["shape"] = b.shape;
        if (a.positionCode != b.positionCode) key["positionCode"] = b.positionCode;
        // Tested before row and column are added, as with them the object would no longer be
        // empty.
        if (key.empty()) continue;
        json k = {{"row", at.row}, {"column", at.column}};
        k.update(key);
        keys.push_back(std::move(k));
    }
    // Without a differing key there is no "keys" at all, so two equal setups give an empty object.
    if (!keys.empty()) overlay["keys"] = std::move(keys);
    return overlay;
}

}  // namespace

SetupFromDocuments buildFromDocuments(const std::vector<const ParsedDocument*>& documents) {
    SetupFromDocuments out;
    Merger merger(out.faults);
    bool readable = true;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const ParsedDocument& d = *documents[i];
        out.faultsLeftOut += d.errorsLeftOut;
        for (const std::string& e : d.errors)
            out.faults.push_back({i, e});
        // An unreadable document is passed over here, but the others are still merged, so that
        // keys given twice in them are reported in the same run.
        if (d.readable) {
            merger.add(i, d.document);
        } else {
            readable = false;
        }
    }
    // What the setup cannot take is looked for also where a document has faults, so that one
    // run names them all; a document that could not be read at all leaves nothing to build.
    if (readable && !documents.empty()) {
        SetupFromJson built = setupFromJson(merger.document());
        for (const std::string& e : built.errors)
            out.faults.push_back(merger.origin(e, documents.size() - 1));
        // The list also holds the documents' own errors and the merger's faults, so a setup that
        // was built without errors is still withheld if any of those exist.
        if (out.faults.empty()) {
            out.setup = std::move(built.setup);
            return out;
        }
    } else if (documents.empty()) {
        // No documents at all is not a fault: the result is a new setup.
        out.setup = setupFromJson(json::object()).setup;
        return out;
    }
    sortAndCap(out.faults, out.faultsLeftOut);
    return out;
}

json overlayJson(const KeyboardSetup& base, const KeyboardSetup& setup) {
    return differingFields(base, setup);
}

}  // namespace talvo
