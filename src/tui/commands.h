// Command numbers the framework itself knows, in the classic numbering the program relies on,
// and help contexts with a meaning of their own.
#pragma once

#include <cstdint>

namespace talvo::tui {

// Gives fixed numbers to the commands and broadcasts that views send each other, and to two help
// contexts. A number travels in an event's message.command, and the receiver tells a command from
// a broadcast by the event's kind, evCommand or evBroadcast, not by the number. The command
// numbers differ from one another and fit the 16 bits that CommandSet covers.
inline constexpr std::uint16_t cmdValid = 0;
inline constexpr std::uint16_t cmdQuit = 1;
inline constexpr std::uint16_t cmdError = 2;
inline constexpr std::uint16_t cmdMenu = 3;
inline constexpr std::uint16_t cmdClose = 4;
inline constexpr std::uint16_t cmdZoom = 5;
inline constexpr std::uint16_t cmdResize = 6;
// Desktop answers this by selecting the bottom window, and cmdPrev with selectNext(false).
inline constexpr std::uint16_t cmdNext = 7;
inline constexpr std::uint16_t cmdPrev = 8;
inline constexpr std::uint16_t cmdHelp = 9;
inline constexpr std::uint16_t cmdOK = 10;
inline constexpr std::uint16_t cmdCancel = 11;
inline constexpr std::uint16_t cmdYes = 12;
inline constexpr std::uint16_t cmdNo = 13;
inline constexpr std::uint16_t cmdDefault = 14;
inline constexpr std::uint16_t cmdTile = 25;
inline constexpr std::uint16_t cmdCascade = 26;

// Broadcasts.
inline constexpr std::uint16_t cmdReceivedFocus = 50;
inline constexpr std::uint16_t cmdReleasedFocus = 51;
inline constexpr std::uint16_t cmdCommandSetChanged = 52;
inline constexpr std::uint16_t cmdScrollBarChanged = 53;
inline constexpr std::uint16_t cmdScrollBarClicked = 54;
inline constexpr std::uint16_t cmdSelectWindowNum = 55;
inline constexpr std::uint16_t cmdListItemSelected = 56;
inline constexpr std::uint16_t cmdRecordHistory = 60;
inline constexpr std::uint16_t cmdGrabDefault = 61;
inline constexpr std::uint16_t cmdReleaseDefault = 62;

// The standard dialogs' own commands (kept clear of the program's numbers).
inline constexpr std::uint16_t cmdFileOpen = 1001;
inline constexpr std::uint16_t cmdFileReplace = 1002;
inline constexpr std::uint16_t cmdFileClear = 1003;
// Sent by the Chdir button and by choosing a line of the directory tree.
inline constexpr std::uint16_t cmdChangeDirectory = 1005;
inline constexpr std::uint16_t cmdRevert = 1006;
inline constexpr std::uint16_t cmdFileFocused = 1010;
inline constexpr std::uint16_t cmdFileDoubleClicked = 1011;
inline constexpr std::uint16_t cmdDirSelection = 1012;

// Help contexts are a separate series: 0 and 1 are also the values of cmdValid and cmdQuit.
inline constexpr std::uint16_t hcNoContext = 0;
inline constexpr std::uint16_t hcDragging = 1;

}  // namespace talvo::tui
