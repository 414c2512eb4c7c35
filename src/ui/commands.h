// The program's command numbers (below 100 where the framework has the same purpose).
#pragma once

#include <cstdint>

namespace talvo {

// Gives the program's commands and help topics their numbers, as constants that headers can share
// without a second definition. The two groups are separate number spaces: a command says what to
// do, a help context says which topic to show. Within a group the values must stay distinct, since
// a number is all that a receiver has to tell two entries apart. No command uses 0.
inline constexpr std::uint16_t cmdQuit = 1;
inline constexpr std::uint16_t cmdClose = 4;
inline constexpr std::uint16_t cmdHelp = 9;
inline constexpr std::uint16_t cmdNew = 30;
inline constexpr std::uint16_t cmdOpen = 31;
inline constexpr std::uint16_t cmdSave = 32;
inline constexpr std::uint16_t cmdSaveAs = 33;
inline constexpr std::uint16_t cmdChangeDir = 35;
inline constexpr std::uint16_t cmdDosShell = 36;
// Not the same number as cmdQuit (1), so code that handles one does not see the other.
inline constexpr std::uint16_t cmdExit = 100;
inline constexpr std::uint16_t cmdDefineLayout = 101;
inline constexpr std::uint16_t cmdAbout = 102;
inline constexpr std::uint16_t cmdConfigureKeyboard = 103;
inline constexpr std::uint16_t cmdConfigureMsr = 104;
inline constexpr std::uint16_t cmdProgramKeyboard = 107;
inline constexpr std::uint16_t cmdTestWindow = 111;
inline constexpr std::uint16_t cmdStatusMessage = 120;

// Help contexts.
inline constexpr std::uint16_t hcNoContext = 0;
inline constexpr std::uint16_t hcAbout = 1000;
// Contexts of one area share their hundreds: the file menu is 1100 and its dialog 1101, the
// keyboard menu 1200 and its dialogs 1210 and 1211.
inline constexpr std::uint16_t hcFileMenu = 1100;
inline constexpr std::uint16_t hcFileDialog = 1101;
inline constexpr std::uint16_t hcKeyboardMenu = 1200;
inline constexpr std::uint16_t hcKeyboardConfigure = 1210;
inline constexpr std::uint16_t hcDefineLayout = 1211;
inline constexpr std::uint16_t hcMsrMenu = 1300;
inline constexpr std::uint16_t hcMsrConfigure = 1310;
inline constexpr std::uint16_t hcTestWindow = 1400;
inline constexpr std::uint16_t hcProgramKeyboard = 1500;
inline constexpr std::uint16_t hcLayoutView = 2000;
// These File contexts sit far above the others, near the top of the 16-bit range; 0xFF05 is not
// assigned.
inline constexpr std::uint16_t hcFileNew = 0xFF01;
inline constexpr std::uint16_t hcFileOpen = 0xFF02;
inline constexpr std::uint16_t hcFileSave = 0xFF03;
inline constexpr std::uint16_t hcFileSaveAs = 0xFF04;
inline constexpr std::uint16_t hcFileChangeDir = 0xFF06;
inline constexpr std::uint16_t hcFileDosShell = 0xFF07;
inline constexpr std::uint16_t hcFileExit = 0xFF08;

}  // namespace talvo
