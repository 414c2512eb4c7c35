// Validators check what is typed into an input line: while typing (a character that cannot
// belong is refused) and when the dialog is confirmed (a wrong value is reported, the focus goes
// back to the line and the dialog stays open).
#pragma once

#include <string>
#include <string_view>

namespace talvo::tui {

class Validator {
  public:
    virtual ~Validator() = default;
    // The text may be on its way to a valid one.
    virtual bool isValidInput(std::string_view text) const;
    // The text is a valid value.
    virtual bool isValid(std::string_view text) const;
    // Tells the user what is wrong.
    virtual void error() const;
    // isValid, and the error reported when not.
    bool validate(std::string_view text) const;
};

// Characters from a set only.
class FilterValidator : public Validator {
  public:
    explicit FilterValidator(std::string allowed) : allowed_(std::move(allowed)) {}
    bool isValidInput(std::string_view text) const override;
    bool isValid(std::string_view text) const override { return isValidInput(text); }

  private:
    std::string allowed_;
};

// A whole number from min to max; typing takes digits (and a minus sign when min < 0).
class RangeValidator : public FilterValidator {
  public:
    RangeValidator(long min, long max);
    bool isValid(std::string_view text) const override;
    void error() const override;
    long min() const { return min_; }
    long max() const { return max_; }
    // The message shown for a value out of range.
    std::string errorText() const;

  private:
    long min_;
    long max_;
};

}  // namespace talvo::tui
