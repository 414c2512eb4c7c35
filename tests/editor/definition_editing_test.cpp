/*
 * Feeds keys one at a time to the editor of a key definition and checks the text, cursor and mode
 * after them. A definition is a row of tokens, each closed by the separator F9h, with one more in
 * front. In Editing mode keys move, delete, insert or end the edit; in Key Entry mode even Esc or
 * Enter becomes a token, and an accepted token returns to Editing; in Special mode a key opens a
 * menu whose choice is inserted. Session carries the state from key to key, so the order of the <<
 * calls is the order of typing.
 */
#include "editor/definition_editing.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvo {
namespace {

constexpr std::uint16_t kLeft = 0x4B00, kRight = 0x4D00, kBack = 0x0E08, kDel = 0x5300,
                        kEsc = 0x011B, kEnter = 0x1C0D, kTab = 0x0F09, kUp = 0x4800, kDown = 0x5000,
                        kAltR = 0x1300, kScroll = 0xFF10;

// Text with '|' standing for the separator F9h.
std::string t(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c == '|') c = '\xF9';
    return out;
}

EditorKey key(std::uint16_t code, std::string token = "") {
    return {code, std::move(token), false};
}
// The low byte is the character, under one fixed high byte: b gives 1E62h. The cast to unsigned
// char keeps a character above 7Fh from spreading its sign into the high byte.
EditorKey ch(char c) {
    return {static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(c)), std::string(1, c),
            false};
}
// The flag set here is what makes the press change the mode. The same code sent through key(),
// with the flag false, is dropped in Special mode and leaves the mode alone.
EditorKey scrollLock() {
    return {kScroll, "ScrLock", true};
}

struct Session {
    EditingState state;
    EditorContext context = EditorContext::keyDefinition;
    std::string menuChoice;
    int repeatToggles = 0;
    PassOutcome last;
    explicit Session(std::string_view text) : state(startEditing(text)) {}
    // last describes the latest key only, while repeatToggles adds up over all of them. The menu
    // callback reads menuChoice when it is called, so a test can set it just before the key.
    Session& operator<<(const EditorKey& k) {
        last = editorPass(state, context, k, [this] { return menuChoice; });
        if (last.toggleRepeat) ++repeatToggles;
        return *this;
    }
};

TEST(DefinitionEditing, StartModeAndCursor) {
    EXPECT_EQ(startEditing("").mode, EditorMode::keyEntry);
    EXPECT_EQ(startEditing("NUL").mode, EditorMode::keyEntry);
    EXPECT_EQ(startEditing("  ").mode, EditorMode::keyEntry);
    const EditingState s = startEditing(t("|a|b|"));
    EXPECT_EQ(s.mode, EditorMode::editing);
    // One past the last character: the text is five characters long.
    EXPECT_EQ(s.cursor, 5u);
}

TEST(DefinitionEditing, AnEmptyTextTakesEvenEscAndEnterFirst) {
    Session r("");
    r << key(kEnter, "\x11\xC4\xD9");
    EXPECT_EQ(r.state.text, t("|\x11\xC4\xD9|"));
    EXPECT_EQ(r.state.mode, EditorMode::editing);
    EXPECT_FALSE(r.last.ended);
    r << key(kEnter, "\x11\xC4\xD9");  // now it ends the loop
    EXPECT_TRUE(r.last.ended);
    EXPECT_EQ(r.state.text, t("|\x11\xC4\xD9|"));
    Session esc("");
    esc << key(kEsc, "Esc");
    EXPECT_EQ(esc.state.text, t("|Esc|"));
}

TEST(DefinitionEditing, ScrollLockCyclesTheModesAndEntersNothing) {
    Session r(t("|a|"));
    r << scrollLock();
    EXPECT_EQ(r.state.mode, EditorMode::keyEntry);
    r << scrollLock();
    EXPECT_EQ(r.state.mode, EditorMode::special);
    r << scrollLock();
    EXPECT_EQ(r.state.mode, EditorMode::editing);
    EXPECT_EQ(r.state.text, t("|a|"));
}

TEST(DefinitionEditing, TokenWiseMovesAndDeletes) {
    struct Case {
        const char* text;
        std::vector<std::uint16_t> keys;
        const char* after;
        std::size_t cursor;
    };
    // The tokens of |a|bc|d| start at 1, 3 and 6 and the text ends at 8, so Left goes from 8 to 6
    // to 3 to 1 and stops. Deleting the last token empties the text but leaves the cursor at 1,
    // not 0.
    const std::vector<Case> cases = {
        {"|a|bc|d|", {kLeft}, "|a|bc|d|", 6},
        {"|a|bc|d|", {kLeft, kLeft}, "|a|bc|d|", 3},
        {"|a|bc|d|", {kLeft, kLeft, kLeft, kLeft}, "|a|bc|d|", 1},
        {"|a|bc|d|", {kLeft, kLeft, kLeft, kRight}, "|a|bc|d|", 3},
        {"|a|bc|d|", {kRight}, "|a|bc|d|", 8},  // at the end: nothing
        {"|a|bc|d|", {kBack}, "|a|bc|", 6},
        {"|a|bc|d|", {kLeft, kBack}, "|a|d|", 3},
        {"|a|bc|d|", {kLeft, kLeft, kDel}, "|a|d|", 3},
        {"|a|", {kBack}, "", 1},  // the last token leaves an empty text, not a lone F9h
        {"|a|", {kLeft, kDel}, "", 1},
        {"|a|bc|", {kLeft, kLeft, kBack}, "|a|bc|", 1},  // at the start: nothing
    };
    for (const Case& c : cases) {
        Session r(t(c.text));
        // Each key carries the token "name", so a command key entered as text would show up in the
        // result.
        for (std::uint16_t k : c.keys)
            r << key(k, "name");
        EXPECT_EQ(r.state.text, t(c.after)) << c.text;
        EXPECT_EQ(r.state.cursor, c.cursor) << c.text;
    }
}

TEST(DefinitionEditing, InsertsAtTheCursorAndRefusesPastFortyCharacters) {
    Session r(t("|a|c|"));
    // Left puts the cursor at 3; b and its separator take two places there, so it ends at 5.
    r << key(kLeft) << ch('b');
    EXPECT_EQ(r.state.text, t("|a|b|c|"));
    EXPECT_EQ(r.state.cursor, 5u);
    Session full(t("|" + std::string(37, 'x') + "|"));  // 39 characters
    full << ch('y');                                    // would make 41
    EXPECT_EQ(full.state.text.size(), 39u);
    full.state.mode = EditorMode::keyEntry;
    full << ch('y');
    EXPECT_EQ(full.state.mode, EditorMode::keyEntry);  // a refused token changes no mode
}

TEST(DefinitionEditing, FiltersAgainstThePreviousToken) {
    struct Case {
        std::vector<std::string> tokens;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{"Num", "Num"}, "|Num|"},
        {{"NumLock", "Num"}, "|NumLock|"},
        {{"ScrLock"}, ""},
        {{"AltF1", "Alt"}, "|AltF1|"},
        {{"^A", "Ctrl"}, "|^A|"},
        {{"ShF1", "LShft"}, "|ShF1|"},
        {{"ShF1", "Shft"}, "|ShF1|"},
        {{"A", "LShft"}, "|A|LShft|"},
    };
    for (const Case& c : cases) {
        Session r("");
        for (const std::string& tok : c.tokens) {
            // An accepted token switches back to Editing, so the mode is set again for each one.
            // The code is the same for every token, which leaves only the names for the filter to
            // judge.
            r.state.mode = EditorMode::keyEntry;
            r << key(0x1E61, tok);
        }
        EXPECT_EQ(r.state.text, t(c.text)) << c.tokens.front();
    }
}

TEST(DefinitionEditing, EndingKeysByContext) {
    for (std::uint16_t end : {kEsc, kEnter, kTab, kUp, kDown}) {
        Session r(t("|a|"));
        r << key(end, "x");
        EXPECT_TRUE(r.last.ended) << end;
        EXPECT_EQ(r.state.text, t("|a|"));
    }
    // For the stripe reader Up and Down do not end the edit but are entered as tokens.
    Session msr(t("|a|"));
    msr.context = EditorContext::stripeReader;
    msr << key(kUp, "\x18") << key(kDown, "\x19");
    EXPECT_FALSE(msr.last.ended);
    EXPECT_EQ(msr.state.text, t("|a|\x18|\x19|"));
    // In Key Entry mode every key is a token.
    Session entry(t("|a|"));
    entry.state.mode = EditorMode::keyEntry;
    entry << key(kLeft, "\x11\xC4");
    EXPECT_EQ(entry.state.text, t("|a|\x11\xC4|"));
    EXPECT_EQ(entry.state.mode, EditorMode::editing);
}

TEST(DefinitionEditing, AltRTogglesTheRepeatOnlyForAKeysDefinition) {
    Session r(t("|a|"));
    r << key(kAltR, "AltR") << key(kAltR, "AltR");
    EXPECT_EQ(r.repeatToggles, 2);
    EXPECT_EQ(r.state.text, t("|a|"));
    Session msr(t("|a|"));
    msr.context = EditorContext::stripeReader;
    // Here AltR neither toggles anything nor enters its name.
    msr << key(kAltR, "AltR");
    EXPECT_EQ(msr.repeatToggles, 0);
    EXPECT_EQ(msr.state.text, t("|a|"));
}

TEST(DefinitionEditing, SpecialModeOpensTheMenu) {
    Session r(t("|a|"));
    r.state.mode = EditorMode::special;
    r.menuChoice = "Pause";
    // The q only opens the menu; its own token is not entered, and Pause goes in at the cursor.
    r << ch('q');
    EXPECT_EQ(r.state.text, t("|a|Pause|"));
    EXPECT_EQ(r.state.mode, EditorMode::editing);
    r.state.mode = EditorMode::special;
    r.menuChoice = "ScrLock";  // passes the Scroll Lock filter from the menu
    r << key(kEnter, "\x11\xC4\xD9");
    EXPECT_EQ(r.state.text, t("|a|Pause|ScrLock|"));
    EXPECT_FALSE(r.last.ended);  // the key that opened the menu is no command
    r.state.mode = EditorMode::special;
    r.menuChoice = "";  // closed without a choice: nothing is entered
    r << ch('z');
    EXPECT_EQ(r.state.text, t("|a|Pause|ScrLock|"));
    r.state.mode = EditorMode::special;
    r << key(kScroll, "ScrLock");  // the Scroll Lock code itself is dropped
    EXPECT_EQ(r.state.mode, EditorMode::special);
    EXPECT_EQ(r.state.text, t("|a|Pause|ScrLock|"));
}

}  // namespace
}  // namespace talvo
