// Palettes: a view's colour index is looked up in its palette, the entry found in its owner's
// palette, and so on up to the application palette, whose entries are attribute bytes. An
// index outside a palette gives the error colour.
#pragma once

#include <cstdint>
#include <span>

namespace talvo::tui {

using Palette = std::span<const std::uint8_t>;

inline constexpr std::uint8_t kErrorAttr = 0xCF;   // white on red, blinking
inline constexpr std::uint8_t kShadowAttr = 0x08;  // dark grey on black

enum class AppPalette { color, blackWhite, monochrome };

// The application palettes: the classic 127 entries (desktop, menus, three window palettes,
// three dialog palettes) and the eight help-viewer colours after them, 135 in all.
Palette appPalette(AppPalette which);

// The palettes of the framework's own views, as indexes into their owner's palette.
namespace palettes {
Palette background();
Palette menu();        // normal, disabled, shortcut, selected, selected disabled, selected shortcut
Palette statusLine();  // the same six
Palette frame();       // passive frame, passive title, active frame, active title, icons
Palette blueWindow();
Palette cyanWindow();
Palette grayWindow();
Palette grayDialog();
Palette blueDialog();
Palette cyanDialog();
Palette button();     // normal, default, selected, disabled, shortcut x3, shadow
Palette cluster();    // normal, selected, shortcut, selected shortcut, disabled
Palette inputLine();  // normal, normal, selected, arrows
Palette label();      // normal, selected, shortcut, selected shortcut
Palette staticText();
Palette scrollBar();  // page, arrows, thumb
Palette scroller();
Palette listViewer();  // active, inactive, focused, selected, divider
Palette infoPane();
Palette history();
Palette helpWindow();
Palette helpViewer();  // normal, keyword, selected keyword
}  // namespace palettes

}  // namespace talvo::tui
