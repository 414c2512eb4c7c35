#include "setup_document.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "json_path.h"
#include "setup_overlay.h"
#include "setup_schema.h"

namespace talvo {
namespace {

using nlohmann::json;

// Far deeper than a setup document goes (a document, its keys, a key, a definition: 4), and
// shallow enough that nothing that walks a document recursively can run out of stack.
constexpr std::size_t kMaxDepth = 8;

// A document that the reader stops at once: nested too deep, or more keys than a keyboard has.
struct Refused {
    std::string error;
};

// Watches the parser: a field given twice (which the parser would quietly take the last of) is
// found with its path; a document nested deeper than any setup document, or a key beyond the
// 84 of a keyboard, stops the reading there, so that no hostile document costs more than a
// setup's worth of work.
class DocumentWatch {
  public:
    bool event(json::parse_event_t e, const json& parsed) {
        switch (e) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                elementStarts();
                enter(e == json::parse_event_t::array_start);
                break;
            case json::parse_event_t::key: {
                Frame& f = frames_.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second) note(pathMessage(path(), "given twice"));
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames_.pop_back();
                elementDone();
                break;
            case json::parse_event_t::value:
                elementStarts();
                elementDone();
                break;
        }
        return true;
    }
    std::vector<std::string> errors() && { return std::move(errors_); }
    std::size_t errorsLeftOut() const { return leftOut_; }

  private:
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
        std::set<std::string> keys;
    };

    void enter(bool array) {
        if (frames_.size() == kMaxDepth) {
            throw Refused{pathMessage(path(), "nested more than " + std::to_string(kMaxDepth) +
                                                  " levels deep, where a setup document has 4")};
        }
        frames_.push_back({array, 0, {}, {}});
    }
    // The keys of the document: an element beyond the keyboard's keys is one too many.
    void elementStarts() const {
        if (frames_.size() == 2 && frames_[1].array && !frames_[0].array &&
            frames_[0].key == "keys" && frames_[1].index == static_cast<std::size_t>(kKeyCount)) {
            throw Refused{pathMessage(path(), "one key more than the " + std::to_string(kKeyCount) +
                                                  " a keyboard has (a document gives each at "
                                                  "most once)")};
        }
    }
    void elementDone() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    void note(std::string error) {
        if (errors_.size() < kMaxDocumentErrors) {
            errors_.push_back(std::move(error));
        } else {
            ++leftOut_;
        }
    }
    std::string path() const {
        std::string p;
        for (const Frame& f : frames_)
            p = f.array ? elementPath(p, f.index) : fieldPath(p, f.key);
        return p;
    }

    std::vector<Frame> frames_;
    std::vector<std::string> errors_;
    std::size_t leftOut_ = 0;
};

// Where an error is: the text before its first ": ".
std::string_view errorPath(std::string_view error) {
    return error.substr(0, error.find(": "));
}

// Paths in the order of the document's own: keys[2] before keys[10], a field before its fields.
bool pathBefore(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = std::isdigit(static_cast<unsigned char>(a[i]));
        const bool db = std::isdigit(static_cast<unsigned char>(b[j]));
        if (da && db) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            if (ei - i != ej - j) return ei - i < ej - j;
            if (const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j)); c != 0) {
                return c < 0;
            }
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

void sortByPlace(std::vector<std::string>& errors) {
    std::stable_sort(errors.begin(), errors.end(), [](const std::string& a, const std::string& b) {
        return pathBefore(errorPath(a), errorPath(b));
    });
}

}  // namespace

ParsedDocument parseSetupDocument(std::string_view text) {
    ParsedDocument out;
    DocumentWatch watch;
    try {
        out.document = json::parse(text, [&](int /*depth*/, json::parse_event_t e, json& parsed) {
            return watch.event(e, parsed);
        });
    } catch (const Refused& r) {
        out.document = nullptr;
        out.errorsLeftOut = watch.errorsLeftOut();
        out.errors = std::move(watch).errors();
        out.errors.push_back(r.error);
        return out;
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
        out.document = nullptr;
        out.errors.push_back("not JSON: " + what);
        return out;
    }
    out.readable = true;
    out.errorsLeftOut = watch.errorsLeftOut();
    out.errors = std::move(watch).errors();
    try {
        for (std::string& e : schemaErrors(out.document))
            out.errors.push_back(std::move(e));
    } catch (const std::exception& e) {
        // Not met by any document known; a reader that fails says so rather than crash.
        out.errors.push_back(std::string("document: cannot be read (") + e.what() + ")");
    }
    sortByPlace(out.errors);
    return out;
}

SetupFromJson readSetupDocument(std::string_view text) {
    const ParsedDocument parsed = parseSetupDocument(text);
    SetupFromDocuments built = buildFromDocuments({&parsed});
    SetupFromJson out;
    out.setup = std::move(built.setup);
    out.errorsLeftOut = built.faultsLeftOut;
    for (DocumentFault& f : built.faults)
        out.errors.push_back(std::move(f.error));
    return out;
}

bool errorBefore(std::string_view a, std::string_view b) {
    return pathBefore(errorPath(a), errorPath(b));
}

}  // namespace talvo
