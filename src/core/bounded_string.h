// A length-limited byte string (code page 437): assigning a longer text keeps its first N bytes.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

namespace talvo {

template <std::size_t N>
class BoundedString {
  public:
    static constexpr std::size_t kCapacity = N;

    BoundedString() = default;
    // Any text converts (implicitly: a field takes whatever is assigned to it, cut to N bytes).
    template <class T>
    requires std::convertible_to<const T&, std::string_view> &&
        (!std::same_as<T, BoundedString>)BoundedString(const T& text)
        : text_(std::string_view(text).substr(0, N)) {}  // NOLINT

    template <class T>
    requires std::convertible_to<const T&, std::string_view> &&
        (!std::same_as<T, BoundedString>)BoundedString&
        operator=(const T& text) {
        text_.assign(std::string_view(text).substr(0, N));
        return *this;
    }

    const std::string& str() const { return text_; }
    operator std::string_view() const { return text_; }
    const char* data() const { return text_.data(); }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    unsigned char at(std::size_t i) const { return static_cast<unsigned char>(text_[i]); }
    void clear() { text_.clear(); }

    template <class T>
    requires std::convertible_to<const T&, std::string_view>
    friend bool operator==(const BoundedString& a, const T& b) {
        return std::string_view(a.text_) == std::string_view(b);
    }

  private:
    std::string text_;
};

}  // namespace talvo
