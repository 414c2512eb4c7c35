// The key menu, opened on the cursor key with Enter or a click: it edits the key's Lower,
// Func1 or Func2 definition in the key definition editor, level by level, or makes the key the
// keyboard's Func1, Func2 or Func1-toggle key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/keyboard_setup.h"
#include "tui/application.h"

namespace talvo {

// What one run of the definition editor gave: the key that ended it and the text it holds.
struct LevelEdit {
    std::uint16_t endKey = 0;
    std::string text;
};
// Runs the editor on `text` for a level.
using LevelEditor = std::function<LevelEdit(std::string_view text, KeyLevel level)>;
// Told each time an editor's text has been stored (before the next editor opens, and after the
// shapes an Enter clears), so that the screen beneath shows the definition as it now is and the
// store counts as one change.
using LevelStored = std::function<void()>;

// Applies a choice of the menu (cmdEditLower ... cmdMakeFunc1Toggle) to the key at (row,
// column): a Func role at once, a definition through the editor, which opens again on the same
// or the next level until it ends with Enter or Esc. False for any other command.
bool applyKeyMenuChoice(KeyboardSetup& setup, int row, int column, std::uint16_t command,
                        const LevelEditor& editor, const LevelStored& stored = {});

// The menu box on the key at (row, column), the layout's cursor key, run modally; then the
// choice. True when an item was chosen.
bool runKeyLevelMenu(KeyboardSetup& setup, int row, int column, tui::Application& app,
                     const LevelEditor& editor, const LevelStored& stored = {});

}  // namespace talvo
