// The definition editor's keys read from the virtual terminal's script, named plainly: a
// character is its own token, the few named keys the tests use get their key names.
#pragma once

#include <string>

#include "editor/key_reader.h"
#include "platform/key_codes.h"
#include "tui/terminal_keyboard.h"

namespace talvo::test {

class TerminalKeyReader final : public KeyReader {
  public:
    explicit TerminalKeyReader(tui::Terminal& t) : keyboard_(t) {}
    CapturedKey read(EditorMode mode) override {
        const std::uint16_t code = keyboard_.readKey();
        return handedOver(code, mode);
    }
    CapturedKey handedOver(std::uint16_t code, EditorMode) override { return {code, name(code)}; }
    bool scrollLock() override { return false; }

  private:
    static std::string name(std::uint16_t code) {
        switch (code) {
            case kbEnter:
                return "\x11\xC4\xD9";
            case kbUp:
                return "\x18";
            case kbDown:
                return "\x19";
            case kbEsc:
                return "Esc";
            case kbTab:
                return "Tab";
            default:
                return std::string(1, static_cast<char>(code & 0xFF));
        }
    }

    tui::TerminalKeyboard keyboard_;
};

}  // namespace talvo::test
