// A set of command numbers (0 to 65535), as the enabled-command set of the application.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace talvo::tui {

// Keeps one bit for each of the 65536 possible 16-bit command numbers, so has(), enable() and
// disable() can take any std::uint16_t without a range check. Whole sets combine bit by bit:
// enabling adds the other set's commands, disabling removes them and leaves the rest as they were.
class CommandSet {
  public:
    CommandSet() = default;
    CommandSet(std::initializer_list<std::uint16_t> commands) {
        for (auto c : commands)
            bits_.set(c);
    }
    explicit CommandSet(std::span<const std::uint16_t> commands) {
        for (auto c : commands)
            bits_.set(c);
    }
    static CommandSet all() {
        CommandSet s;
        s.bits_.set();
        return s;
    }
    bool has(std::uint16_t c) const { return bits_.test(c); }
    void enable(std::uint16_t c) { bits_.set(c); }
    void disable(std::uint16_t c) { bits_.reset(c); }
    void enable(const CommandSet& s) { bits_ |= s.bits_; }
    void disable(const CommandSet& s) { bits_ &= ~s.bits_; }
    bool empty() const { return bits_.none(); }
    friend bool operator==(const CommandSet&, const CommandSet&) = default;

  private:
    // Takes 8192 bytes inside the object itself, so copying a set copies them all.
    std::bitset<65536> bits_;
};

}  // namespace talvo::tui
