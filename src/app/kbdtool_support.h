// Helpers that every kbdtool subcommand shares: messages, terminal text, reading and writing
// setup files.
#pragma once

#include <string>

#include "core/keyboard_setup.h"
#include "platform/file_system.h"

namespace talvo::kbdtool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Writes "kbdtool: message" to standard error; gives kExitFailure.
int fail(const std::string& message);

// CP437 text for the terminal (UTF-8); line ends stay line ends.
std::string toTerminal(const std::string& cp437);

// Reads a setup file of any generation (the name in UTF-8); false with a message on failure.
// With missingIsNew a missing file gives a new setup.
[[nodiscard]] bool readSetup(FileSystem& fs, const std::string& name, KeyboardSetup& setup,
                             bool missingIsNew, std::string& error);

// Writes the setup in the current format; without force an existing file is left alone.
[[nodiscard]] bool writeSetup(FileSystem& fs, const std::string& name, const KeyboardSetup& setup,
                              bool force, std::string& error);

// "old", "current" or "new" for how a setup was read.
std::string formatName(LoadedFormat format);

// The whole of a file (the name in UTF-8), or of standard input for "-"; false with a message
// when it cannot be read.
[[nodiscard]] bool readInput(FileSystem& fs, const std::string& name, std::string& bytes,
                             std::string& error);

}  // namespace talvo::kbdtool
