/*
 * Turns a profile's text into a CheckProfile or into messages that say what is wrong. Size, JSON
 * syntax and an object at the top are tested in that order, and a failure there ends the reading.
 * After that a bad field does not stop the others, so one run can report several faults. The
 * readers write into the caller's profile and error list as they go, so a profile may be partly
 * filled when the result is false and must not be used then.
 */
#include "check_profile.h"

#include <nlohmann/json.hpp>

#include "json_path.h"
#include "json_shown.h"
#include "keys/definition_text.h"
#include "platform/cp437.h"

namespace talvo {
namespace {

using nlohmann::json;

// A profile is a few lines; far more is no profile.
constexpr std::size_t kMaxProfileBytes = 1 << 20;

// Bracket text in code page 437 that names only keys (of the main table: the language is the
// setup's, checked then).
std::optional<std::string> bracketText(const json& v, const std::string& path,
                                       std::vector<std::string>& errors) {
    // The type is tested first because get_ref throws on a value that is not a string.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
        errors.push_back(pathMessage(path, shownValue(v) + " is not a definition in bracket form"));
        return std::nullopt;
    }
    return cp437::fromUtf8(v.get_ref<const std::string&>());
}

// The keys a profile requires: an array of {"name": ..., "lower": ...}.
void readRequiredKeys(const json& value, const std::string& path, CheckProfile& profile,
                      std::vector<std::string>& errors) {
    if (!value.is_array()) {
        errors.push_back(pathMessage(path, shownValue(value) + " is not an array"));
        return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& k = value[i];
        const std::string at = elementPath(path, i);
        const auto nameField = k.is_object() ? k.find("name") : k.end();
        const auto lowerField = k.is_object() ? k.find("lower") : k.end();
        // Both iterators are compared with end() before use. With both names found, a size of 2
        // proves there is no further field. The type of "lower" is left to bracketText, which
        // reports it under its own path, such as requiredKeys[0].lower.
        if (!k.is_object() || nameField == k.end() || !nameField->is_string() ||
            lowerField == k.end() || k.size() != 2) {
            errors.push_back(pathMessage(at, "is not {\"name\": ..., \"lower\": ...}"));
            continue;
        }
        if (auto lower = bracketText(*lowerField, fieldPath(at, "lower"), errors)) {
            profile.requiredKeys.push_back(
                {cp437::fromUtf8(nameField->get_ref<const std::string&>()), *lower});
        }
    }
}

// One field of the profile's object.
void readProfileField(const std::string& name, const json& value, CheckProfile& profile,
                      std::vector<std::string>& errors) {
    const std::string& path = name;
    // Accepted so that a profile can carry notes, but nothing of them is stored.
    if (name == "description" || name == "$schema" || name == "$comment") {
        if (!value.is_string()) errors.push_back(pathMessage(path, "is not a string"));
    } else if (name == "trailerKey") {
        if (auto t = bracketText(value, path, errors)) profile.trailerKey = *t;
    } else if (name == "readsTrack1" || name == "keepsSentinels") {
        if (!value.is_boolean()) {
            errors.push_back(pathMessage(path, shownValue(value) + " is not true or false"));
        } else {
            (name == "readsTrack1" ? profile.readsTrack1 : profile.keepsSentinels) =
                value.get<bool>();
        }
    } else if (name == "maxFieldCharacters") {
        // 40.0 is refused, being a float in JSON terms. An unsigned value too large for int64_t
        // turns negative in the conversion, so 18446744073709551615 reads as -1 and fails the
        // lower bound.
        if (!value.is_number_integer() || value.get<std::int64_t>() < 1 ||
            value.get<std::int64_t>() > 255) {
            errors.push_back(pathMessage(path, shownValue(value) + " is not within 1 to 255"));
        } else {
            profile.maxFieldCharacters = value.get<int>();
        }
    } else if (name == "requiredKeys") {
        readRequiredKeys(value, path, profile, errors);
    } else {
        errors.push_back(pathMessage(
            "", shownString(name) + " is not a field here (fields: description, keepsSentinels, "
                                    "maxFieldCharacters, readsTrack1, requiredKeys, trailerKey)"));
    }
}

}  // namespace

bool readCheckProfile(std::string_view text, CheckProfile& profile,
                      std::vector<std::string>& errors) {
    if (text.size() > kMaxProfileBytes) {
        errors.push_back("more than 1 MB, not a profile");
        return false;
    }
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception&) {
        errors.push_back("not JSON");
        return false;
    }
    if (!j.is_object()) {
        errors.push_back("document: " + shownValue(j) + " is not an object");
        return false;
    }
    // The caller's list may already hold messages, so success means that none were added, not that
    // the list is empty. An empty object passes and leaves the profile as it came.
    const std::size_t before = errors.size();
    for (const auto& [name, value] : j.items())
        readProfileField(name, value, profile, errors);
    return errors.size() == before;
}

}  // namespace talvo
