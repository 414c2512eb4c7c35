/*
 * Records the differences between two states of a setup and moves a setup back and forth through
 * them. A position splits the list of steps into done and undone; undo and redo move it by one and
 * write one side of a step into the setup. A step holds only changed values, so a change made
 * without a record call leaves the setup out of line with the history. The running byte total must
 * follow each step added or dropped.
 */
#include "core/setup_history.h"

#include <array>
#include <string_view>

namespace talvo {

namespace {

// diffSetups and sameKey both run over this list, so a key field left out would be neither
// recorded for undo nor noticed as a change.
constexpr std::array<KeyField, 9> kKeyFields = {
    KeyField::screenRow, KeyField::screenColumn, KeyField::positionCode,
    KeyField::keyCode,   KeyField::lower,        KeyField::func1,
    KeyField::func2,     KeyField::repeatLevels, KeyField::shape,
};

// A number field as its one byte.
std::string_view byteOf(const std::uint8_t& value) {
    return {reinterpret_cast<const char*>(&value), 1};
}

// The field's value as bytes (a view into the key).
std::string_view fieldValue(const KeyEntry& key, KeyField field) {
    switch (field) {
        case KeyField::screenRow:
            return byteOf(key.screenRow);
        case KeyField::screenColumn:
            return byteOf(key.screenColumn);
        case KeyField::positionCode:
            return byteOf(key.positionCode);
        case KeyField::keyCode:
            return key.keyCode;
        case KeyField::lower:
            return key.definition[0];
        case KeyField::func1:
            return key.definition[1];
        case KeyField::func2:
            return key.definition[2];
        case KeyField::repeatLevels:
            return byteOf(key.repeatLevels);
        case KeyField::shape:
            return byteOf(key.shape);
    }
    return {};
}

// The inverse of fieldValue: a number field takes the first byte, a text field the whole value. An
// empty value sets a number to 0.
void setField(KeyEntry& key, KeyField field, std::string_view value) {
    const auto number = [&] {
        return value.empty() ? std::uint8_t{0} : static_cast<std::uint8_t>(value[0]);
    };
    switch (field) {
        case KeyField::screenRow:
            key.screenRow = number();
            break;
        case KeyField::screenColumn:
            key.screenColumn = number();
            break;
        case KeyField::positionCode:
            key.positionCode = number();
            break;
        case KeyField::keyCode:
            key.keyCode = value;
            break;
        case KeyField::lower:
            key.definition[0] = value;
            break;
        case KeyField::func1:
            key.definition[1] = value;
            break;
        case KeyField::func2:
            key.definition[2] = value;
            break;
        case KeyField::repeatLevels:
            key.repeatLevels = number();
            break;
        case KeyField::shape:
            key.shape = number();
            break;
    }
}

bool sameKey(const KeyEntry& a, const KeyEntry& b) {
    for (const KeyField f : kKeyFields)
        if (fieldValue(a, f) != fieldValue(b, f)) return false;
    return true;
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

bool sameSettings(const KeyboardSetup& a, const KeyboardSetup& b) {
    return sameOptions(a.options, b.options) && sameMsr(a.msr, b.msr) &&
           a.keypadMode == b.keypadMode;
}

SetupStep::Settings settingsOf(const KeyboardSetup& setup) {
    return {setup.options, setup.msr, setup.keypadMode};
}

// Puts one side of a step into the setup. Another keyboard type or keypad mode is another
// picture of the grid, so the views paint theirs anew; a change of shapes they repaint
// themselves (the frame of the view that undoes it).
void apply(const SetupStep& step, bool after, KeyboardSetup& setup) {
    const std::string_view values = step.values;
    // `at` is where the current change's values begin. A text going from "abc" to "de" is stored
    // as "abcde" with sizes 3 and 2: undo takes 3 bytes at 0, redo 2 bytes at 3, and the next
    // change starts at 5.
    std::size_t at = 0;
    for (const SetupStep::FieldChange& f : step.fields) {
        const std::size_t start = after ? at + f.beforeSize : at;
        setField(setup.key(f.key), f.field,
                 values.substr(start, after ? f.afterSize : f.beforeSize));
        at += std::size_t{f.beforeSize} + f.afterSize;
    }
    if (step.settings) {
        const SetupStep::Settings* s = after ? &step.settings->after : &step.settings->before;
        // This has to be compared before the assignments below, which make both sides equal.
        const bool picture = setup.options.keyboardType != s->options.keyboardType ||
                             setup.keypadMode != s->keypadMode;
        setup.options = s->options;
        setup.msr = s->msr;
        setup.keypadMode = s->keypadMode;
        if (picture) ++setup.resetCount;
    }
}

// The heap a text takes beyond its string object (the short-string buffer holds 15 bytes).
std::size_t heapBytes(const std::string& text) {
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

std::size_t heapBytes(const MsrSettings& msr) {
    return heapBytes(msr.headerKey.str()) + heapBytes(msr.separatorKey.str()) +
           heapBytes(msr.interTrackKey.str()) + heapBytes(msr.trailerKey.str());
}

}  // namespace

// The history adds this figure when a step goes in and subtracts it when the step goes out, so a
// stored step must not change in between.
std::size_t SetupStep::bytes() const {
    std::size_t n = sizeof(SetupStep) + fields.capacity() * sizeof(FieldChange) + heapBytes(values);
    if (settings) {
        n += sizeof(SettingsChange) + heapBytes(settings->before.msr) +
             heapBytes(settings->after.msr);
    }
    return n;
}

// Both values of a difference are appended in the order apply reads them back. Their sizes are
// kept in one byte each, so a field value must not exceed 255 bytes.
SetupStep diffSetups(const KeyboardSetup& before, const KeyboardSetup& after) {
    SetupStep step;
    for (int n = 1; n <= kKeyCount; ++n) {
        const KeyEntry& b = before.key(n);
        const KeyEntry& a = after.key(n);
        for (const KeyField f : kKeyFields) {
            const std::string_view was = fieldValue(b, f);
            const std::string_view now = fieldValue(a, f);
            if (was == now) continue;
            step.fields.push_back({static_cast<std::uint8_t>(n), f,
                                   static_cast<std::uint8_t>(was.size()),
                                   static_cast<std::uint8_t>(now.size())});
            step.values += was;
            step.values += now;
        }
    }
    // Appending leaves spare capacity, which bytes() would count against the byte limit.
    step.fields.shrink_to_fit();
    step.values.shrink_to_fit();
    if (!sameSettings(before, after)) {
        step.settings = std::make_unique<SetupStep::SettingsChange>(
            SetupStep::SettingsChange{settingsOf(before), settingsOf(after)});
    }
    return step;
}

// True exactly when diffSetups would give an empty step, as both use the same fields and settings
// comparison.
bool sameContent(const KeyboardSetup& a, const KeyboardSetup& b) {
    for (int n = 1; n <= kKeyCount; ++n)
        if (!sameKey(a.key(n), b.key(n))) return false;
    return sameSettings(a, b);
}

bool SetupHistory::record(const KeyboardSetup& before, const KeyboardSetup& after, int focusKey) {
    SetupStep step = diffSetups(before, after);
    // Tested before the redo steps are dropped, so an action that changed nothing leaves them
    // usable.
    if (step.empty()) return false;
    step.focusKey = focusKey ? focusKey : step.fields.empty() ? 0 : step.fields.front().key;
    // The steps undone so far can no longer be redone.
    while (steps_.size() > position_) {
        stepBytes_ -= steps_.back().bytes();
        steps_.pop_back();
    }
    // Measured before the move, which takes the contents out of `step`.
    stepBytes_ += step.bytes();
    steps_.push_back(std::move(step));
    ++position_;
    // With a limit of 3, a fourth step makes the size 4; the oldest goes and the position drops
    // from 4 to 3. The new step survives, as the step limit is at least 1 and the byte limit stops
    // at one step.
    while (steps_.size() > limit_ || (stepBytes_ > byteLimit_ && steps_.size() > 1))
        dropFront();
    return true;
}

// Needs at least one done step, or the unsigned position_ would wrap; in record the step just
// added provides it.
void SetupHistory::dropFront() {
    stepBytes_ -= steps_.front().bytes();
    steps_.pop_front();
    --position_;
}

// The position moves first: with 3 steps done, undo writes the old values of steps_[2] and leaves
// 2 done. redo uses the index before moving on, so it reapplies that same step.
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

// The position and byte total must go with the steps, or they would describe steps that no longer
// exist. The limits stay.
void SetupHistory::clear() {
    steps_.clear();
    position_ = 0;
    stepBytes_ = 0;
}

}  // namespace talvo
