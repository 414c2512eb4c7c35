// The key definition editor: a one-line field in which a definition is composed by pressing
// the keys themselves, each becoming a token. In the layout it runs modally over the key's line
// of the information panel; in the stripe-reader dialog it sits among the controls like an
// input line and runs its loop when a key reaches it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/keyboard_setup.h"
#include "editor/definition_editing.h"
#include "editor/editor_target.h"
#include "editor/key_reader.h"
#include "tui/application.h"
#include "tui/view.h"

namespace talvo {

class KeyDefinitionEditor : public tui::View {
  public:
    // Edits `text` for `target`; `keyboard` gives the Special menu its delay and language.
    KeyDefinitionEditor(const tui::Rect& bounds, std::string_view text, const EditorTarget& target,
                        const KeyboardOptions& keyboard, tui::Application& app, KeyReader& reader);
    ~KeyDefinitionEditor() override;

    const std::string& text() const { return text_; }

    // The editing loop; the key code that ended it (Esc, Enter, Tab; Up or Down for a key's
    // definition).
    std::uint16_t execute() override;
    void draw() override;
    tui::Palette getPalette() const override;
    void handleEvent(tui::Event& event) override;
    void setState(std::uint16_t flag, bool enable) override;
    std::size_t dataSize() const override { return 1; }
    void getData(tui::DataRecord& record, std::size_t& pos) const override;
    void setData(const tui::DataRecord& record, std::size_t& pos) override;
    // Draws the field again.
    void refresh();

  private:
    void showMode(EditorMode mode);
    void showRepeat();
    std::uint8_t repeatBit() const;
    void present();
    void seedFromScreen();

    std::string text_;
    EditorTarget target_;
    const KeyboardOptions& keyboard_;
    tui::Application& app_;
    KeyReader& reader_;
    std::uint16_t pendingKey_ = 0;
    tui::Point indicator_;
    tui::Attr eraseAttr_ = 0;
    bool running_ = false;
    bool unfocused_ = false;  // Up or Down left a key's definition
    tui::Point seededSize_{-1, -1};
};

}  // namespace talvo
