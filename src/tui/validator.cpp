/*
 * Checks text on two levels: a permissive test for text still being typed and a strict one for the
 * finished value, with validate() running the strict test and calling the virtual error() when it
 * fails. The base class accepts everything and reports nothing, so a derived class overrides only
 * what it restricts.
 */
#include "tui/validator.h"

#include <charconv>

#include "tui/message_box.h"

namespace talvo::tui {

bool Validator::isValidInput(std::string_view) const {
    return true;
}
bool Validator::isValid(std::string_view) const {
    return true;
}
void Validator::error() const {}

bool Validator::validate(std::string_view text) const {
    if (isValid(text)) return true;
    error();
    return false;
}

bool FilterValidator::isValidInput(std::string_view text) const {
    for (char c : text)
        if (allowed_.find(c) == std::string::npos) return false;
    return true;
}

// The plus sign is accepted for every range, the minus sign only when min is negative.
RangeValidator::RangeValidator(long min, long max)
    : FilterValidator(min < 0 ? "0123456789+-" : "0123456789+"), min_(min), max_(max) {}

bool RangeValidator::isValid(std::string_view text) const {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // from_chars takes a leading minus but no plus, so the plus is removed first: " +12 " is read
    // as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "12-3" fails although 12 was read; a number too big for
    // long fails through r.ec.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    return v >= min_ && v <= max_;
}

std::string RangeValidator::errorText() const {
    return "Value not in the range " + std::to_string(min_) + " to " + std::to_string(max_);
}

void RangeValidator::error() const {
    messageBox(errorText(), MessageKind::error, kButtonOK);
}

}  // namespace talvo::tui
