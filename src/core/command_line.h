// The command line: TALVO [setup_file] [/I=keys_file] [/comno] [/K] [/KBD] [/B] [/Q] [/?]
#pragma once

#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/run_options.h"

namespace talvo {

enum class CommandLineAction { run, showUsage, showVersion };

// Applies the parameters (CP437) to the run options and the setup file name, in order; stops
// at the first parameter that asks for the usage text or the version line. Besides the DOS
// switches, "--help" and "-h" ask for the usage text and "--version" for the version line, as
// on Linux; "--check" checks the programmed keyboard against the setup, "--report FILE" (or
// "--report=FILE") names the check's report (without a FILE: the usage text).
CommandLineAction parseCommandLine(const std::vector<std::string>& parameters, RunOptions& options,
                                   FileNameText& setupFileName);

// The usage text, one entry per console line.
const std::vector<std::string>& usageLines();

// The display name of a link value: COM1 to COM4, KBD, or "Invalid COM" and a character.
std::string linkName(int link);

inline constexpr const char* kProgramTitle = "TALVO V3.41";
inline constexpr const char* kBannerTitle = "TALVO V3.41 Keyboard Programming Utility 1985-1996";
inline constexpr const char* kBannerRights = "(C) 1985-1996 The TALVO makers. All rights reserved.";

}  // namespace talvo
