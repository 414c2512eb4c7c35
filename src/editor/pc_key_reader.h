// The key reader over the program's PC keyboard service: one key capture for the key
// definition editor and the event fetch alike, with lone modifiers and lock keys as tokens, the
// keypad question, and the substitutes (F12 for Scroll Lock, extra Special-menu tokens) where
// the keyboard cannot see those keys.
#pragma once

#include "editor/key_capture.h"
#include "editor/key_reader.h"

namespace talvo {

class PcKeyReader final : public KeyReader {
  public:
    explicit PcKeyReader(PcKeyboard& keyboard) : capture_(keyboard) {}

    CapturedKey read(EditorMode mode) override { return capture_.readEditorKey(mode); }
    CapturedKey handedOver(std::uint16_t code, EditorMode mode) override {
        return capture_.takeEditorKey(code, mode);
    }
    bool scrollLock() override { return capture_.scrollLockState(); }
    std::string_view modeHint() const override;
    std::vector<std::string> extraSpecialTokens() const override;
    bool captureKeyEvent(tui::Event& event) override;
    std::uint32_t captureLookMs() override { return capture_.keyboard().shiftFlagsPollMs(); }

  private:
    KeyCapture capture_;
};

}  // namespace talvo
