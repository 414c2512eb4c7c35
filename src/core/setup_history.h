// The undo history of the setup: each user action is one step that holds only what it changed
// (the fields of the keys that changed, before and after, and the keyboard options,
// stripe-reader settings and keypad mode where they changed). The history is bounded in steps
// and in bytes; the oldest steps go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/keyboard_setup.h"

namespace talvo {

// The fields of a key that a step may hold.
enum class KeyField : std::uint8_t {
    screenRow,
    screenColumn,
    positionCode,
    keyCode,
    lower,
    func1,
    func2,
    repeatLevels,
    shape,
};

// What one action changed.
struct SetupStep {
    // One field of one key. Its values, before and then after, are `beforeSize` and `afterSize`
    // bytes of `values` (a number field one byte each), after those of the changes before it.
    struct FieldChange {
        std::uint8_t key = 0;  // key number 1 to 84
        KeyField field = KeyField::lower;
        std::uint8_t beforeSize = 0;
        std::uint8_t afterSize = 0;
    };
    struct Settings {
        KeyboardOptions options;
        MsrSettings msr;
        bool keypadMode = false;
    };
    struct SettingsChange {
        Settings before;
        Settings after;
    };
    std::vector<FieldChange> fields;           // in key-number order
    std::string values;                        // the fields' values, one after another
    std::unique_ptr<SettingsChange> settings;  // held apart: most steps change keys only
    int focusKey = 0;  // the key the cursor goes to when the step is undone or redone (0: none)

    bool empty() const { return fields.empty() && !settings; }
    // The memory the step holds, roughly (itself, its records and its values).
    std::size_t bytes() const;
};

// The difference of two setups (grid, options, stripe reader, keypad mode) as one step.
SetupStep diffSetups(const KeyboardSetup& before, const KeyboardSetup& after);

// The two setups hold the same keys, options, stripe-reader settings and keypad mode (what a
// file keeps; the working values such as the file name do not count).
bool sameContent(const KeyboardSetup& a, const KeyboardSetup& b);

class SetupHistory {
  public:
    static constexpr std::size_t kDefaultLimit = 1000;
    static constexpr std::size_t kDefaultByteLimit = std::size_t{4} << 20;

    // At most `limit` steps holding at most `byteLimit` bytes between them; the last step is
    // kept whatever it holds.
    explicit SetupHistory(std::size_t limit = kDefaultLimit,
                          std::size_t byteLimit = kDefaultByteLimit)
        : limit_(limit ? limit : 1), byteLimit_(byteLimit) {}

    // Records one action from the setup as it was before it and the setup now; the redo steps
    // go. Nothing is recorded when nothing changed (false then). `focusKey` is the key number
    // the cursor was on; when 0 the first changed key is taken.
    bool record(const KeyboardSetup& before, const KeyboardSetup& after, int focusKey = 0);
    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // Puts back the setup as it was before the last step (after the next step for redo). Gives
    // the step's focus key (0 for a step of options only), nullopt when there is nothing to do.
    std::optional<int> undo(KeyboardSetup& setup);
    std::optional<int> redo(KeyboardSetup& setup);

    // A fresh history (New, Open, a keys import).
    void clear();

    std::size_t undoCount() const { return position_; }
    std::size_t redoCount() const { return steps_.size() - position_; }
    // The memory the history holds, roughly (the step records and their values).
    std::size_t bytesHeld() const { return sizeof(*this) + stepBytes_; }

  private:
    void dropFront();

    std::size_t limit_;
    std::size_t byteLimit_;
    std::deque<SetupStep> steps_;
    std::size_t position_ = 0;  // steps_[0 .. position_) are done
    std::size_t stepBytes_ = 0;
};

}  // namespace talvo
