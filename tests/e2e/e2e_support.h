// Helpers for running the built talvo in a temporary folder.
#pragma once

#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/setup_file.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace talvo::test {

inline ProgramResult runTalvo(const TempDir& dir, const std::vector<std::string>& args,
                              const std::map<std::string, std::string>& env = {}) {
    return runProgram(TALVO_EXE, args, dir.path(), env);
}

// A new setup of the given keyboard type, written as a current-generation file.
inline void writeSetup(const TempDir& dir, const std::string& name, KeyboardType type,
                       void (*edit)(KeyboardSetup&) = nullptr) {
    KeyboardSetup s;
    s.newSetup();
    s.options.keyboardType = type;
    if (edit) edit(s);
    dir.write(name, encodeSetupFile(s));
}

inline const std::vector<std::string> kBanner = {
    "",
    "TALVO V3.41 Keyboard Programming Utility 1985-1996",
    "(C) 1985-1996 The TALVO makers. All rights reserved.",
    "",
};

inline std::vector<std::string> withBanner(std::vector<std::string> rest) {
    std::vector<std::string> all = kBanner;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

}  // namespace talvo::test
