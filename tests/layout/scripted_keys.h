// A key reader that plays scripted keys to the key definition editor.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "editor/key_reader.h"

namespace talvo::test {

// Keys as the capture would name them, each with an optional look at the screen first.
struct ScriptedKeys : KeyReader {
    struct Step {
        CapturedKey key;
        std::function<void()> before;
        bool toggleScroll = false;
    };
    std::deque<Step> steps;
    bool scroll = false;
    CapturedKey read(EditorMode) override {
        if (steps.empty()) throw std::runtime_error("the editor waits for a key the script lacks");
        Step s = std::move(steps.front());
        steps.pop_front();
        if (s.before) s.before();
        if (s.toggleScroll) scroll = !scroll;
        return s.key;
    }
    CapturedKey handedOver(std::uint16_t code, EditorMode) override {
        return {code, std::string(1, static_cast<char>(code & 0xFF))};
    }
    bool scrollLock() override { return scroll; }
    void key(std::uint16_t code, std::string name, std::function<void()> before = {}) {
        steps.push_back({{code, std::move(name)}, std::move(before)});
    }
};

}  // namespace talvo::test
