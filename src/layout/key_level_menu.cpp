#include "layout/key_level_menu.h"

#include "core/commands.h"
#include "keys/key_code.h"
#include "platform/key_codes.h"
#include "tui/menu_box.h"

namespace talvo {
namespace {

// A Lower definition that stands for a key code of its own or a Func role.
bool programmedByCode(const KeyEntry& k) {
    return !k.lower().empty() && k.lower().at(0) == '>';
}
bool funcRole(const KeyEntry& k) {
    return k.lower().str().substr(0, 4) == "Func";
}

}  // namespace

bool applyKeyMenuChoice(KeyboardSetup& setup, int row, int column, std::uint16_t command,
                        const LevelEditor& editor, const LevelStored& stored) {
    if (command < cmdEditLower || command > cmdMakeFunc1Toggle) return false;
    KeyEntry& key = setup.keyAt(row, column);
    const bool roleChosen = command >= cmdMakeFunc1;
    KeyLevel level =
        roleChosen ? KeyLevel::lower : static_cast<KeyLevel>(command - cmdEditLower + 1);
    if ((funcRole(key) && !roleChosen && level == KeyLevel::lower) || programmedByCode(key))
        key.lower().clear();
    if (roleChosen) {
        static constexpr const char* kRoles[] = {"Func1", "Func2", "Func1Tgl"};
        const char* role = kRoles[command - cmdMakeFunc1];
        key.lower() = role;
        key.keyCode = nameToKeyCode(role, setup.options.language).bytes();
        key.definition[1].clear();
        key.definition[2].clear();
        return true;
    }
    bool changed = false;
    for (;;) {
        DefinitionText& def = key.level(level);
        // "NUL" stands for an empty definition in the editor.
        const LevelEdit edit =
            editor(def == "NUL" ? std::string_view() : std::string_view(def), level);
        changed = false;
        if (edit.endKey == kbEnter || edit.endKey == kbUp || edit.endKey == kbDown) {
            def = edit.text;
            changed = true;
            // Up and Down go to the panel's line above or below (Lower, Func1, Func2 from the top).
            if (edit.endKey == kbUp && level != KeyLevel::lower)
                level = static_cast<KeyLevel>(levelNumber(level) - 1);
            if (edit.endKey == kbDown && level != KeyLevel::func2)
                level = static_cast<KeyLevel>(levelNumber(level) + 1);
        }
        if (edit.endKey == kbEnter || edit.endKey == kbEsc) break;
        if (changed && stored) stored();
    }
    // Editing a key of another type that has join bits clears every key's shape.
    if (changed && !keyboardTypeTraits(setup.options.keyboardType).keyShapes && key.shape != 0) {
        for (KeyEntry& k : setup.grid)
            k.shape = 0;
    }
    if (changed && stored) stored();  // the last store, with the shapes it cleared
    return true;
}

bool runKeyLevelMenu(KeyboardSetup& setup, int row, int column, tui::Application& app,
                     const LevelEditor& editor, const LevelStored& stored) {
    tui::Menu menu{{
        tui::menuItem("~1~. Key Lower definition", cmdEditLower),
        tui::menuItem("~2~. Key Upper 1 def (Func1+Key)", cmdEditFunc1),
        tui::menuItem("~3~. Key Upper 2 def (Func2+Key)", cmdEditFunc2),
        tui::menuItem("~4~. Func 1 Key", cmdMakeFunc1),
        tui::menuItem("~5~. Func 2 Key", cmdMakeFunc2),
        tui::menuItem("~6~. Func 1 Toggle Key", cmdMakeFunc1Toggle),
    }};
    const KeyEntry& key = setup.keyAt(row, column);
    // A key with a code of its own or a Func role has no upper levels.
    const tui::CommandSet upper{cmdEditFunc1, cmdEditFunc2};
    if (programmedByCode(key) || funcRole(key))
        app.disableCommands(upper);
    else
        app.enableCommands(upper);
    if (app.mousePresent()) app.waitMouseRelease();
    std::uint16_t command = 0;
    {
        tui::MenuBox box(tui::Rect(28, 6, 55, 14), menu);
        command = app.execView(&box);
    }
    return applyKeyMenuChoice(setup, row, column, command, editor, stored);
}

}  // namespace talvo
