#include "setup_document.h"

#include <exception>
#include <set>
#include <string>
#include <vector>

#include "json_path.h"
#include "setup_schema.h"

namespace talvo {
namespace {

using nlohmann::json;

// Tracks where the parser is, so that a field given twice (which the parser would quietly take
// the last of) is found with its path.
class DuplicateFields {
  public:
    bool event(int /*depth*/, json::parse_event_t e, const json& parsed) {
        switch (e) {
            case json::parse_event_t::object_start:
                frames_.push_back({false, 0, {}, {}});
                break;
            case json::parse_event_t::array_start:
                frames_.push_back({true, 0, {}, {}});
                break;
            case json::parse_event_t::key: {
                Frame& f = frames_.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second) errors_.push_back(path() + ": given twice");
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames_.pop_back();
                elementDone();
                break;
            case json::parse_event_t::value:
                elementDone();
                break;
        }
        return true;
    }
    const std::vector<std::string>& errors() const { return errors_; }

  private:
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
        std::set<std::string> keys;
    };

    void elementDone() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    std::string path() const {
        std::string p;
        for (const Frame& f : frames_)
            p = f.array ? elementPath(p, f.index) : fieldPath(p, f.key);
        return p;
    }

    std::vector<Frame> frames_;
    std::vector<std::string> errors_;
};

}  // namespace

SetupFromJson readSetupDocument(std::string_view text) {
    SetupFromJson out;
    DuplicateFields duplicates;
    json document;
    try {
        document = json::parse(text, [&](int depth, json::parse_event_t e, json& parsed) {
            return duplicates.event(depth, e, parsed);
        });
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." or
        // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
        std::string what = e.what();
        if (const auto end = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && end != std::string::npos) {
            what = what.substr(end + 2);
        }
        const std::string at = "parse error at ";
        if (what.rfind(at, 0) == 0) what = what.substr(at.size());
        out.errors.push_back("not JSON: " + what);
        return out;
    }
    out.errors = duplicates.errors();
    try {
        for (std::string& e : schemaErrors(document))
            out.errors.push_back(std::move(e));
        if (!out.errors.empty()) return out;
        return setupFromJson(document);
    } catch (const std::exception& e) {
        // Not met by any document known; a reader that fails says so rather than crash.
        out.errors.push_back(std::string("document: cannot be read (") + e.what() + ")");
        return out;
    }
}

}  // namespace talvo
