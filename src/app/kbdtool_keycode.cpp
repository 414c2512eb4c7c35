// kbdtool keycode: the two code bytes of a key name.
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>

#include "kbdtool_commands.h"
#include "kbdtool_support.h"
#include "keys/key_code.h"
#include "keys/setup_text.h"
#include "platform/cp437.h"

namespace talvo::kbdtool {

namespace {

// The language starts at 0, the USA layout, and keeps that value when --language is not given.
struct KeycodeOptions {
    std::string keyName;
    int language = 0;
};

int runKeycode(const KeycodeOptions& o) {
    // The lookup takes the name in code page 437, so the UTF-8 argument is converted first. The
    // language goes along because the same name is looked up for a given keyboard layout.
    const KeyCode code = nameToKeyCode(cp437::fromUtf8(o.keyName),
                                       languageOfNumber(static_cast<std::uint16_t>(o.language)));
    // The message quotes the name as typed, not the converted bytes, so it shows correctly on the
    // terminal.
    if (code.isNone()) return fail("'" + o.keyName + "' names no key");
    std::cout << hexBytes(code.bytes()) << "\n";
    return kExitOk;
}

}  // namespace

Command addKeycodeCommand(CLI::App& app) {
    auto o = std::make_shared<KeycodeOptions>();
    auto* cmd =
        app.add_subcommand("keycode", "Print the two code bytes of a key name, e.g. 05 00 for F1");
    cmd->add_option("name", o->keyName, "Key name: a character, Enter, F1, AltF3, #Pad 5, ^c ...")
        ->required();
    cmd->add_option("--language", o->language, "Keyboard language 0 (USA) to 8 (POLISH)")
        ->check(CLI::Range(0, 8));
    // Only the options are captured: this command touches no file and therefore takes no file
    // system.
    return {cmd, [o] { return runKeycode(*o); }};
}

}  // namespace talvo::kbdtool
