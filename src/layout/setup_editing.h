// The user's changes to the setup, as the application keeps them while it runs: the undo
// history of the setup being edited (a fresh one for each setup loaded or begun), whether it
// differs from its file, and the key last copied, which outlives the setups so that keys can be
// carried from one to another. The layout view and the application's own commands record their
// changes here; the setup itself stays the context's.
#pragma once

#include <functional>
#include <optional>

#include "core/context.h"
#include "core/setup_history.h"
#include "layout/key_copy.h"

namespace talvo {

class SetupEditing {
  public:
    // `undone` (may be empty) is told after every undo and redo, so that what else shows the
    // setup follows (the status line's keyboard type).
    explicit SetupEditing(Context& ctx, std::function<void()> undone = {})
        : ctx_(ctx), undone_(std::move(undone)) {}

    // One user action is done: what it changed since `before` becomes one undo step, after
    // which the cursor goes to `focusKey` (0: the first key the step changed). False when it
    // changed nothing.
    bool record(const KeyboardSetup& before, int focusKey = 0) {
        return history_.record(before, ctx_.setup, focusKey);
    }
    // Runs one user action on the setup and records what it changed.
    template <class Action>
    bool change(int focusKey, Action&& action) {
        const KeyboardSetup before = ctx_.setup;
        action();
        return record(before, focusKey);
    }

    // Undoes the last step (redoes the next); then `undone` is told. The key the cursor goes to
    // (0: none, the step changed settings only), nullopt when there was nothing to do.
    std::optional<int> undo() { return told(history_.undo(ctx_.setup)); }
    std::optional<int> redo() { return told(history_.redo(ctx_.setup)); }

    // Another setup (New, Open): a fresh history. `fileState` false: the setup is not what its
    // file holds (a keys file was merged into it).
    void newSetup(bool fileState = true) {
        history_.clear();
        fileState_.reset();
        if (fileState) fileState_ = ctx_.setup;
    }
    // The setup was saved: its file holds it now.
    void saved() { fileState_ = ctx_.setup; }
    // A programming run refreshed the keys' codes from their definitions since `before`:
    // bytes derived again at every run, no change of the user's. Where the file held the code
    // of before, it counts as holding the refreshed one.
    void codesRefreshed(const KeyboardSetup& before) {
        if (!fileState_) return;
        for (int n = 1; n <= kKeyCount; ++n) {
            KeyCodeText& held = fileState_->key(n).keyCode;
            if (held == before.key(n).keyCode.str()) held = ctx_.setup.key(n).keyCode.str();
        }
    }
    // The setup differs from what it was last loaded from or saved to, by content: changes
    // undone, or made and made back, leave nothing unsaved.
    bool unsaved() const { return !fileState_ || !sameContent(*fileState_, ctx_.setup); }
    const SetupHistory& history() const { return history_; }

    // The key last copied or cut, for a paste.
    std::optional<CopiedKey> copied;

  private:
    std::optional<int> told(std::optional<int> focus) {
        if (focus && undone_) undone_();
        return focus;
    }

    Context& ctx_;
    std::function<void()> undone_;
    SetupHistory history_;
    std::optional<KeyboardSetup> fileState_{ctx_.setup};  // what its file holds, when known
};

}  // namespace talvo
