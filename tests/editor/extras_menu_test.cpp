#include "editor/extras_menu.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

std::vector<std::string> labels(const std::vector<SpecialItem>& items) {
    std::vector<std::string> out;
    for (const SpecialItem& i : items)
        out.push_back(i.label + " -> " + i.token);
    return out;
}

TEST(SpecialMenu, ItemsWithTheDelayAndThePolishMacroKey) {
    KeyboardOptions o;
    o.keyDelayTime = "100";
    EXPECT_EQ(labels(specialItems(o, {})),
              (std::vector<std::string>{"~1~. Delay key (Delay=100) -> Delay",
                                        "~2~. Scroll Lock -> ScrLock", "~3~. Pause -> Pause",
                                        "~4~. Print Screen -> PrtScr", "~5~. Num Lock -> NumLock",
                                        "~6~. Caps Lock -> Caps"}));
    o.language = 8;  // Polish
    const auto polish = specialItems(o, {"LShft"});
    ASSERT_EQ(polish.size(), 8u);
    EXPECT_EQ(polish[6].label, "~7~. Polish Macro '");
    EXPECT_EQ(polish[6].token, "MacKey");
    EXPECT_EQ(polish[7].token, "LShft");  // what the terminal cannot deliver comes last
}

}  // namespace
}  // namespace talvo
