#include "editor/extras_menu.h"

#include <algorithm>

#include "core/commands.h"
#include "tui/menu_box.h"

namespace talvo {
namespace {

constexpr std::uint16_t kLanguagePolish = 8;

// What the extra tokens stand for, for their menu labels.
std::string describe(const std::string& token) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"LShft", "Left Shift alone"}, {"RShft", "Right Shift alone"},
        {"LCtrl", "Left Ctrl alone"},  {"RCtrl", "Right Ctrl alone"},
        {"LAlt", "Left Alt alone"},    {"RAlt", "Right Alt alone"},
        {"Num", "Num Lock key"},       {"F12", "F12 key"}};
    for (const auto& [t, name] : kNames)
        if (token == t) return name;
    return token;
}

}  // namespace

std::vector<SpecialItem> specialItems(const KeyboardOptions& options,
                                      const std::vector<std::string>& extraTokens) {
    std::vector<SpecialItem> items = {
        {"~1~. Delay key (Delay=" + options.keyDelayTime.str() + ")", "Delay"},
        {"~2~. Scroll Lock", "ScrLock"},
        {"~3~. Pause", "Pause"},
        {"~4~. Print Screen", "PrtScr"},
        {"~5~. Num Lock", "NumLock"},
        {"~6~. Caps Lock", "Caps"},
    };
    if (options.language == kLanguagePolish) items.push_back({"~7~. Polish Macro '", "MacKey"});
    char hot = 'A';
    for (const std::string& token : extraTokens) {
        items.push_back(
            {std::string("~") + hot + "~. " + describe(token) + " (" + token + ")", token});
        ++hot;
    }
    return items;
}

std::string runSpecialMenu(tui::Application& app, const KeyboardOptions& options,
                           const std::vector<std::string>& extraTokens) {
    const std::vector<SpecialItem> items = specialItems(options, extraTokens);
    tui::Menu menu;
    for (std::size_t i = 0; i < items.size(); ++i)
        menu.items.push_back(
            tui::menuItem(items[i].label, static_cast<std::uint16_t>(cmdSpecialDelay + i)));
    // The box keeps to (28, 6)-(55, 14), growing downwards when extra items need the room.
    const int bottom = std::max(14, 6 + static_cast<int>(items.size()) + 2);
    tui::MenuBox box(tui::Rect(28, 6, 55, std::min(bottom, 24)), menu);
    const std::uint16_t command = app.execView(&box);
    if (command < cmdSpecialDelay || command >= cmdSpecialDelay + items.size()) return {};
    return items[command - cmdSpecialDelay].token;
}

}  // namespace talvo
