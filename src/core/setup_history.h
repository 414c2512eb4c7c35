// The undo history of the setup: each user action is one step that holds only what it changed
// (the keys before and after, and the keyboard options, stripe-reader settings and keypad mode
// where they changed), bounded in number. It also tells whether the setup differs from the file
// it was last loaded from or saved to, counting an undo back to that state as unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "core/keyboard_setup.h"

namespace talvo {

// What one action changed.
struct SetupStep {
    struct KeyChange {
        std::uint8_t number = 0;  // key number 1 to 84
        KeyEntry before;
        KeyEntry after;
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
    std::vector<KeyChange> keys;               // in key-number order
    std::unique_ptr<SettingsChange> settings;  // held apart: most steps change keys only
    int focusKey = 0;  // the key the cursor goes to when the step is undone or redone (0: none)

    bool empty() const { return keys.empty() && !settings; }
};

// The difference of two setups (grid, options, stripe reader, keypad mode) as one step.
SetupStep diffSetups(const KeyboardSetup& before, const KeyboardSetup& after);

class SetupHistory {
  public:
    static constexpr std::size_t kDefaultLimit = 1000;

    explicit SetupHistory(std::size_t limit = kDefaultLimit) : limit_(limit ? limit : 1) {}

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

    // A fresh history (New, Open, a keys import). `fileState`: the setup is what its file holds
    // (false after an import, which changes it).
    void clear(bool fileState = true);
    // The setup was just saved: this is the file's state now.
    void markSaved();
    // The setup differs from the state of its file.
    bool changed() const;

    std::size_t undoCount() const { return position_; }
    std::size_t redoCount() const { return steps_.size() - position_; }
    // The memory the steps hold, roughly (the step records and their texts).
    std::size_t bytesHeld() const;

  private:
    std::size_t limit_;
    std::deque<SetupStep> steps_;
    std::size_t position_ = 0;                  // steps_[0 .. position_) are done
    std::uint64_t dropped_ = 0;                 // steps dropped off the front to keep the limit
    std::optional<std::uint64_t> savedAt_ = 0;  // dropped_ + position_ of the file's state
};

}  // namespace talvo
