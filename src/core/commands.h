// The program's command numbers and help contexts, named once for every layer. The framework's
// own (cmdQuit, cmdOK, the focus broadcasts, hcNoContext) are named in tui/commands.h; the core,
// which does not see the framework, has the answers of its message boxes as an Answer
// (core/ui_services.h).
#pragma once

#include <cstdint>

namespace talvo {

// The File menu.
inline constexpr std::uint16_t cmdNew = 30;
inline constexpr std::uint16_t cmdOpen = 31;
inline constexpr std::uint16_t cmdSave = 32;
inline constexpr std::uint16_t cmdSaveAs = 33;
inline constexpr std::uint16_t cmdChangeDir = 35;
inline constexpr std::uint16_t cmdDosShell = 36;

// The program's own commands.
inline constexpr std::uint16_t cmdExit = 100;
inline constexpr std::uint16_t cmdDefineLayout = 101;
inline constexpr std::uint16_t cmdAbout = 102;
inline constexpr std::uint16_t cmdConfigureKeyboard = 103;
inline constexpr std::uint16_t cmdConfigureMsr = 104;
inline constexpr std::uint16_t cmdProgramKeyboard = 107;
inline constexpr std::uint16_t cmdTestWindow = 111;
// Greyed and restored with the layout commands; no menu item or key issues it.
inline constexpr std::uint16_t cmdLayoutSpare = 112;
inline constexpr std::uint16_t cmdStatusMessage = 120;
// The check of a programmed keyboard: its Skip and Done buttons, and a key picked with the mouse.
inline constexpr std::uint16_t cmdCheckSkip = 190;
inline constexpr std::uint16_t cmdCheckDone = 191;
inline constexpr std::uint16_t cmdCheckPicked = 192;

// The key menu's items.
inline constexpr std::uint16_t cmdEditLower = 170;
inline constexpr std::uint16_t cmdEditFunc1 = 171;
inline constexpr std::uint16_t cmdEditFunc2 = 172;
inline constexpr std::uint16_t cmdMakeFunc1 = 173;
inline constexpr std::uint16_t cmdMakeFunc2 = 174;
inline constexpr std::uint16_t cmdMakeFunc1Toggle = 175;
// The shape menu's items reuse the key menu's numbers: single, tall, wide, big.
inline constexpr std::uint16_t cmdShapeSingle = 170;
inline constexpr std::uint16_t cmdShapeTall = 171;
inline constexpr std::uint16_t cmdShapeWide = 172;
inline constexpr std::uint16_t cmdShapeBig = 173;

// The editor's Special menu items, and the keypad question's two answers.
inline constexpr std::uint16_t cmdSpecialDelay = 181;
inline constexpr std::uint16_t cmdSpecialScrollLock = 182;
inline constexpr std::uint16_t cmdSpecialPause = 183;
inline constexpr std::uint16_t cmdSpecialPrintScreen = 184;
inline constexpr std::uint16_t cmdSpecialNumLock = 185;
inline constexpr std::uint16_t cmdSpecialCapsLock = 186;
inline constexpr std::uint16_t cmdSpecialMacroKey = 187;
inline constexpr std::uint16_t cmdKeypadFunction = 181;
inline constexpr std::uint16_t cmdKeypadNumLock = 182;

// Help contexts.
inline constexpr std::uint16_t hcAbout = 1000;
inline constexpr std::uint16_t hcFileMenu = 1100;
inline constexpr std::uint16_t hcFileDialog = 1101;
inline constexpr std::uint16_t hcKeyboardMenu = 1200;
inline constexpr std::uint16_t hcKeyboardConfigure = 1210;
inline constexpr std::uint16_t hcDefineLayout = 1211;
inline constexpr std::uint16_t hcKeyboardType = 1220;
inline constexpr std::uint16_t hcKeyClick = 1230;
inline constexpr std::uint16_t hcMacroPlayDelay = 1240;
inline constexpr std::uint16_t hcKeyDelayTime = 1250;
inline constexpr std::uint16_t hcLanguage = 1260;
inline constexpr std::uint16_t hcMsrMenu = 1300;
inline constexpr std::uint16_t hcMsrConfigure = 1310;
inline constexpr std::uint16_t hcMsrTracks = 1320;
inline constexpr std::uint16_t hcMsrDataPlayDelay = 1330;
inline constexpr std::uint16_t hcMsrHeaderKey = 1340;
inline constexpr std::uint16_t hcMsrSeparatorKey = 1350;
inline constexpr std::uint16_t hcMsrTrackAndTrailerKeys = 1360;
inline constexpr std::uint16_t hcTestWindow = 1400;
// The check of a programmed keyboard (talvo --check); reached from the test window's topic.
inline constexpr std::uint16_t hcKeyboardCheck = 1410;
inline constexpr std::uint16_t hcProgramKeyboard = 1500;
inline constexpr std::uint16_t hcLayoutView = 2000;
inline constexpr std::uint16_t hcFileNew = 0xFF01;
inline constexpr std::uint16_t hcFileOpen = 0xFF02;
inline constexpr std::uint16_t hcFileSave = 0xFF03;
inline constexpr std::uint16_t hcFileSaveAs = 0xFF04;
inline constexpr std::uint16_t hcFileChangeDir = 0xFF06;
inline constexpr std::uint16_t hcFileDosShell = 0xFF07;
inline constexpr std::uint16_t hcFileExit = 0xFF08;

}  // namespace talvo
