// The framework's screen as the Windows console's cell screen shows it: what the encoder sends,
// in every colour depth, applied to the cells gives the frame, and a second frame changes only
// the cells that differ.
#include "platform/console_cell_screen.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/terminal_sequences.h"
#include "tui/screen_encoder.h"

namespace talvo::tui {
namespace {

// A frame with every byte and every attribute, runs of blanks (erased) and of one character
// (repeated).
CellBuffer sampleFrame() {
    CellBuffer cells(80, 25);
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 80; ++x) {
            const int i = y * 80 + x;
            Cell& c = cells.at(x, y);
            if (y % 3 == 1 && x > 20) {
                c = {' ', static_cast<Attr>(0x17 + y)};
            } else if (y % 3 == 2 && x < 30) {
                c = {0xC4, 0x1F};
            } else {
                c = {static_cast<std::uint8_t>(i % 256), static_cast<Attr>((i * 7) % 256)};
            }
        }
    }
    return cells;
}

void expectShows(const ConsoleCellScreen& screen, const CellBuffer& cells, const char* depth) {
    for (int y = 0; y < cells.height(); ++y) {
        for (int x = 0; x < cells.width(); ++x) {
            const Cell& c = cells.at(x, y);
            const ConsoleCell& shown = screen.at(x, y);
            ASSERT_EQ(static_cast<char32_t>(shown.character), cp437::toUnicode(c.ch))
                << depth << " at " << x << "," << y;
            // A console cell has no blinking: its bit 7 is a bright background.
            ASSERT_EQ(shown.attribute, c.attr & 0x7F) << depth << " at " << x << "," << y;
        }
    }
}

TEST(ConsoleCellScreen, ShowsTheEncodedFrameInEveryColourDepth) {
    const struct {
        const char* name;
        TerminalFeatures features;
    } depths[] = {
        {"16 colours, nothing erased", {false, false, ColourDepth::ansi16}},
        {"256 colours, erased and repeated", {true, true, ColourDepth::xterm256}},
        {"24-bit colour, erased", {true, false, ColourDepth::rgb}},
    };
    for (const auto& depth : depths) {
        ConsoleCellScreen screen;
        screen.feed(terminal::enterModes(terminal::TerminalUse::fullScreen));
        ScreenEncoder encoder;
        encoder.setFeatures(depth.features);
        CellBuffer frame = sampleFrame();
        const std::string bytes = encoder.encode(frame, {5, 7, true, true});
        // Written in pieces that cut sequences and characters apart.
        for (std::size_t i = 0; i < bytes.size(); i += 7)
            screen.feed(std::string_view(bytes).substr(i, 7));
        expectShows(screen, frame, depth.name);
        EXPECT_EQ(screen.cursorX(), 5);
        EXPECT_EQ(screen.cursorY(), 7);
        EXPECT_TRUE(screen.cursorVisible());
        EXPECT_TRUE(screen.cursorBlock());
        (void)screen.takeChanges();

        // The next frame changes two cells: only those are written again.
        frame.at(3, 4) = {'A', 0x4E};
        frame.at(70, 20) = {0xDB, 0x02};
        screen.feed(encoder.encode(frame, {0, 0, false, false}));
        expectShows(screen, frame, depth.name);
        EXPECT_FALSE(screen.cursorVisible());
        const std::vector<ConsoleRun> runs = screen.takeChanges();
        ASSERT_EQ(runs.size(), 2u) << depth.name;
        EXPECT_EQ(runs[0].x, 3);
        EXPECT_EQ(runs[0].y, 4);
        EXPECT_EQ(runs[0].cells, (std::vector<ConsoleCell>{{u'A', 0x4E}}));
        EXPECT_EQ(runs[1].x, 70);
        EXPECT_EQ(runs[1].y, 20);
        EXPECT_TRUE(screen.takeChanges().empty());
    }
}

}  // namespace
}  // namespace talvo::tui
