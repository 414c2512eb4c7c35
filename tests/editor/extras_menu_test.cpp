/*
 * Checks which items the Special menu offers and where its box lands on a 25-row screen. The first
 * test reads the list straight from specialItems; the second runs the whole menu on a virtual
 * terminal, scans the screen for the frame and closes the menu with Esc. In both, the items follow
 * from the keyboard options and from the extra tokens handed in.
 */
#include "editor/extras_menu.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "support/test_platform.h"
#include "tui/application.h"
#include "tui/virtual_terminal.h"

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
    o.language = KeyboardLanguage::polish;  // Polish
    const auto polish = specialItems(o, {"LShft"});
    ASSERT_EQ(polish.size(), 8u);
    EXPECT_EQ(polish[6].label, "~7~. Polish Macro '");
    EXPECT_EQ(polish[6].token, "MacKey");
    EXPECT_EQ(polish[7].token, "LShft");  // what the terminal cannot deliver comes last
}

// The rows the menu box's frame occupies on the screen, first and last.
struct BoxRows {
    int top, bottom;
    friend bool operator==(const BoxRows&, const BoxRows&) = default;
};

TEST(SpecialMenu, TheBoxKeepsInsideTheBottomEdgeOfItsRectangle) {
    struct Case {
        std::uint16_t language;
        std::vector<std::string> extras;
        BoxRows rows;
    };
    const std::vector<std::string> allExtras = {"LShft", "RShft", "LCtrl", "RCtrl",
                                                "LAlt",  "RAlt",  "Num",   "F12"};
    // The box needs one row per item and two for its frame: Polish with three extras has 10 items,
    // so 12 rows, 2 to 13. With all eight extras it has 15 items and 17 rows; ending at 13 it
    // would have to start at -3, so the top stops at 1 and the bottom moves to 17.
    const std::vector<Case> cases = {
        {0, {}, {6, 13}},  // six items fill the rectangle
        {8, {}, {5, 13}},  // POLISH's seventh rises above it
        {8, {"LShft", "RShft", "LCtrl"}, {2, 13}},
        {8, allExtras, {1, 17}},  // too tall to rise further: it grows downwards
    };
    for (const Case& c : cases) {
        test::TestContext t{false};
        tui::VirtualTerminal vt{t.tp.clock};
        tui::Application app{vt};
        app.init();
        KeyboardOptions o;
        o.keyDelayTime = "100";
        o.language = languageOfNumber(c.language);
        // Stays at -1 when no frame is found, which matches none of the cases.
        BoxRows rows{-1, -1};
        // Queued before Esc and before the menu runs, because runSpecialMenu returns only once the
        // menu is closed and the box must be read while it is up.
        vt.action([&] {
            for (int y = 0; y < 25; ++y) {
                const std::string line = vt.text(y);
                if (line.find("\xDA\xC4\xC4") != std::string::npos && rows.top < 0) rows.top = y;
                if (line.find("\xC0\xC4\xC4") != std::string::npos) rows.bottom = y;
            }
            EXPECT_NE(vt.text(rows.top + 1).find("1. Delay key (Delay=100)"), std::string::npos);
        });
        vt.key(kbEsc);
        EXPECT_EQ(runSpecialMenu(app, o, c.extras), "");
        EXPECT_EQ(rows, c.rows) << c.language << " with " << c.extras.size() << " extras: rows "
                                << rows.top << " to " << rows.bottom;
    }
}

}  // namespace
}  // namespace talvo
