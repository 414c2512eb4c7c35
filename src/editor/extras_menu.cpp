#include "editor/extras_menu.h"

#include <algorithm>

#include "core/commands.h"
#include "tui/menu_box.h"

namespace talvo {
namespace {

// The rectangle the menu is laid out in, (28, 6)-(55, 14) on the screen; the box sizes itself
// to its items and keeps the right and bottom edges.
constexpr int kAreaLeft = 28, kAreaTop = 6, kAreaRight = 55, kAreaBottom = 14;
constexpr int kMenuTop = 1;        // the first row below the menu bar
constexpr int kScreenBottom = 24;  // the status line's row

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
    if (options.language == KeyboardLanguage::polish)
        items.push_back({"~7~. Polish Macro '", "MacKey"});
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
    // A box taller than the rectangle rises above its top; only a box that would then reach
    // the menu bar (the extra items of a keyboard that cannot see every key) grows downwards.
    const int height = static_cast<int>(items.size()) + 2;
    const int bottom = std::clamp(kMenuTop + height, kAreaBottom, kScreenBottom);
    tui::MenuBox box(tui::Rect(kAreaLeft, kAreaTop, kAreaRight, bottom), menu);
    const std::uint16_t command = app.execView(&box);
    if (command < cmdSpecialDelay || command >= cmdSpecialDelay + items.size()) return {};
    return items[command - cmdSpecialDelay].token;
}

}  // namespace talvo
