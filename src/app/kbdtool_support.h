// Helpers that every kbdtool subcommand shares: messages, terminal text, reading and writing
// setup files.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "document_chain.h"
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

// Documents by their file names (UTF-8), "-" for standard input; a setup file of any generation
// reads as its document.
DocumentReader documentReader(FileSystem& fs);

// Whether the name is a setup document rather than a setup file: "-", or a file that does not
// begin as a setup file does (JSON begins with a brace; a setup file's first byte is a length or
// zero).
bool isDocumentFile(FileSystem& fs, const std::string& name);

// What a command takes as one setup: a setup file of any generation, or documents, a base and
// then the overlays laid on it (each after the bases it extends); in a list of several a setup
// file stands for its document. False with the errors, "name: ..." each, when it cannot be
// made; at most kMaxDocumentErrors, `leftOut` counting the others.
bool readSetups(FileSystem& fs, const std::vector<std::string>& names, KeyboardSetup& setup,
                std::vector<std::string>& errors, std::size_t& leftOut);

// Writes each error as "kbdtool: error", then the number left out; gives kExitFailure.
int failAll(const std::vector<std::string>& errors, std::size_t leftOut = 0);

// The names as one source: "base.json + s12.json".
std::string joinedNames(const std::vector<std::string>& names);

// "old", "current" or "new" for how a setup was read.
std::string formatName(LoadedFormat format);

// The whole of a file (the name in UTF-8), or of standard input for "-"; false with a message
// when it cannot be read.
[[nodiscard]] bool readInput(FileSystem& fs, const std::string& name, std::string& bytes,
                             std::string& error);

}  // namespace talvo::kbdtool
