#include "core/setup_history.h"

namespace talvo {

namespace {

bool sameKey(const KeyEntry& a, const KeyEntry& b) {
    return a.screenRow == b.screenRow && a.screenColumn == b.screenColumn &&
           a.positionCode == b.positionCode && a.keyCode == b.keyCode &&
           a.definition[0] == b.definition[0] && a.definition[1] == b.definition[1] &&
           a.definition[2] == b.definition[2] && a.repeatLevels == b.repeatLevels &&
           a.shape == b.shape;
}

bool sameOptions(const KeyboardOptions& a, const KeyboardOptions& b) {
    return a.keyboardType == b.keyboardType && a.keyClick == b.keyClick &&
           a.macroPlayDelay == b.macroPlayDelay && a.keyDelayTime == b.keyDelayTime &&
           a.language == b.language;
}

bool sameMsr(const MsrSettings& a, const MsrSettings& b) {
    return a.tracks == b.tracks && a.options == b.options && a.dataPlayDelay == b.dataPlayDelay &&
           a.headerKey == b.headerKey && a.separatorKey == b.separatorKey &&
           a.interTrackKey == b.interTrackKey && a.trailerKey == b.trailerKey;
}

SetupStep::Settings settingsOf(const KeyboardSetup& setup) {
    return {setup.options, setup.msr, setup.keypadMode};
}

// Puts one side of a step into the setup. Another keyboard type or keypad mode is another
// picture of the grid, so the views paint theirs anew; a change of shapes they repaint
// themselves (the frame of the view that undoes it).
void apply(const SetupStep& step, bool after, KeyboardSetup& setup) {
    for (const SetupStep::KeyChange& k : step.keys)
        setup.key(k.number) = after ? k.after : k.before;
    if (step.settings) {
        const SetupStep::Settings* s = after ? &step.settings->after : &step.settings->before;
        const bool picture = setup.options.keyboardType != s->options.keyboardType ||
                             setup.keypadMode != s->keypadMode;
        setup.options = s->options;
        setup.msr = s->msr;
        setup.keypadMode = s->keypadMode;
        if (picture) ++setup.resetCount;
    }
}

template <std::size_t N>
std::size_t heapBytes(const BoundedString<N>& text) {
    // Texts beyond the short-string buffer live on the heap.
    return text.size() > 15 ? text.size() + 1 : 0;
}

std::size_t heapBytes(const KeyEntry& key) {
    return heapBytes(key.definition[0]) + heapBytes(key.definition[1]) +
           heapBytes(key.definition[2]);
}

std::size_t heapBytes(const MsrSettings& msr) {
    return heapBytes(msr.headerKey) + heapBytes(msr.separatorKey) + heapBytes(msr.interTrackKey) +
           heapBytes(msr.trailerKey);
}

}  // namespace

SetupStep diffSetups(const KeyboardSetup& before, const KeyboardSetup& after) {
    SetupStep step;
    for (int n = 1; n <= kKeyCount; ++n) {
        if (!sameKey(before.key(n), after.key(n)))
            step.keys.push_back({static_cast<std::uint8_t>(n), before.key(n), after.key(n)});
    }
    if (!sameOptions(before.options, after.options) || !sameMsr(before.msr, after.msr) ||
        before.keypadMode != after.keypadMode) {
        step.settings = std::make_unique<SetupStep::SettingsChange>(
            SetupStep::SettingsChange{settingsOf(before), settingsOf(after)});
    }
    return step;
}

bool SetupHistory::record(const KeyboardSetup& before, const KeyboardSetup& after, int focusKey) {
    SetupStep step = diffSetups(before, after);
    if (step.empty()) return false;
    step.focusKey = focusKey ? focusKey : step.keys.empty() ? 0 : step.keys.front().number;
    // The steps undone so far can no longer be redone; the file's state may have been one.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(position_), steps_.end());
    if (savedAt_ && *savedAt_ > dropped_ + position_) savedAt_.reset();
    steps_.push_back(std::move(step));
    ++position_;
    while (steps_.size() > limit_) {
        steps_.pop_front();
        --position_;
        ++dropped_;
    }
    return true;
}

std::optional<int> SetupHistory::undo(KeyboardSetup& setup) {
    if (!canUndo()) return std::nullopt;
    const SetupStep& step = steps_[--position_];
    apply(step, false, setup);
    return step.focusKey;
}

std::optional<int> SetupHistory::redo(KeyboardSetup& setup) {
    if (!canRedo()) return std::nullopt;
    const SetupStep& step = steps_[position_++];
    apply(step, true, setup);
    return step.focusKey;
}

void SetupHistory::clear(bool fileState) {
    steps_.clear();
    position_ = 0;
    dropped_ = 0;
    savedAt_ = fileState ? std::optional<std::uint64_t>(0) : std::nullopt;
}

void SetupHistory::markSaved() {
    savedAt_ = dropped_ + position_;
}

bool SetupHistory::changed() const {
    return !savedAt_ || *savedAt_ != dropped_ + position_;
}

std::size_t SetupHistory::bytesHeld() const {
    std::size_t bytes = sizeof(*this);
    for (const SetupStep& step : steps_) {
        bytes += sizeof(SetupStep) + step.keys.capacity() * sizeof(SetupStep::KeyChange);
        for (const SetupStep::KeyChange& k : step.keys)
            bytes += heapBytes(k.before) + heapBytes(k.after);
        if (step.settings) {
            bytes += sizeof(SetupStep::SettingsChange) + heapBytes(step.settings->before.msr) +
                     heapBytes(step.settings->after.msr);
        }
    }
    return bytes;
}

}  // namespace talvo
