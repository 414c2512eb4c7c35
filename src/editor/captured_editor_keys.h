// The key definition editor's keys straight from the program's PC keyboard service: lone
// modifiers and lock keys as tokens, the keypad question, and the substitutes (F12 for Scroll
// Lock, extra Special-menu tokens) where the keyboard cannot see those keys.
#pragma once

#include "editor/editor_keys.h"
#include "editor/key_capture.h"

namespace talvo {

class CapturedEditorKeys final : public EditorKeys {
  public:
    explicit CapturedEditorKeys(PcKeyboard& keyboard) : capture_(keyboard) {}

    CapturedKey read(EditorMode mode) override { return capture_.readEditorKey(mode); }
    CapturedKey handedOver(std::uint16_t code, EditorMode mode) override {
        return capture_.takeEditorKey(code, mode);
    }
    bool scrollLock() override { return capture_.scrollLockState(); }
    std::string_view modeHint() const override;
    std::vector<std::string> extraSpecialTokens() const override;

  private:
    KeyCapture capture_;
};

}  // namespace talvo
