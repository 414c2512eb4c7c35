// kbdtool: text tools on TALVO setups for people and scripts (show, export, import, convert,
// keycode). Exit codes: 0 success, 1 failure, 2 usage.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "core/keyboard_setup.h"
#include "core/setup_file.h"
#include "core/text_file.h"
#include "keys/key_code.h"
#include "keys/keys_file_import.h"
#include "keys/setup_text.h"
#include "link/image_dump.h"
#include "platform/cp437.h"
#include "platform/file_system.h"

namespace {

using namespace talvo;

int fail(const std::string& message) {
    std::cerr << "kbdtool: " << message << "\n";
    return 1;
}

// CP437 text for the terminal; line ends stay line ends.
std::string show(const std::string& cp437) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= cp437.size(); ++i) {
        if (i == cp437.size() || cp437[i] == '\n') {
            out += cp437::toUtf8(std::string_view(cp437).substr(start, i - start));
            if (i < cp437.size()) out += '\n';
            start = i + 1;
        }
    }
    return out;
}

// Reads a setup file of any generation; false with a message on failure.
bool readSetup(FileSystem& fs, const std::string& name, KeyboardSetup& setup, bool missingIsNew,
               std::string& error) {
    setup.newSetup();
    setup.resetGrid();
    switch (readSetupFile(fs, cp437::fromUtf8(name), setup)) {
        case SetupRead::loaded:
            break;
        case SetupRead::notFound:
            if (missingIsNew) {
                setup.newSetup();
                break;
            }
            error = name + ": not found";
            return false;
        case SetupRead::error:
            error = name + ": not a setup file of 3864, 7360 or 21300 bytes, or unreadable";
            return false;
    }
    setup.applyKeypadRule();
    return true;
}

bool writeSetup(FileSystem& fs, const std::string& name, const KeyboardSetup& setup, bool force,
                std::string& error) {
    const std::string cpName = cp437::fromUtf8(name);
    if (!force && fs.openRead(cpName)) {
        error = name + ": exists (use --force to replace it)";
        return false;
    }
    if (!fs.writeFile(cpName, encodeSetupFile(setup))) {
        error = name + ": cannot be written";
        return false;
    }
    return true;
}

std::string formatName(LoadedFormat f) {
    return f == LoadedFormat::old ? "old" : f == LoadedFormat::current ? "current" : "new";
}

}  // namespace

int main(int argc, char** argv) {
    PosixFileSystem fs;
    CLI::App app{"kbdtool - text tools on TALVO keyboard setups (*.KBD)", "kbdtool"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Help for every command");

    std::string inFile, outFile, keysFile, keyName;
    bool json = false, force = false, cp437Out = false;
    int language = -1;

    auto* showCmd =
        app.add_subcommand("show", "Show a setup: options, stripe reader, every defined key");
    showCmd->add_option("setup", inFile, "Setup file (any generation)")->required();
    showCmd->add_flag("--json", json, "Write JSON instead of text");

    auto* exportCmd = app.add_subcommand(
        "export",
        "Write the key definitions as keys-file lines (row,col,level,text) that /I= reads back");
    exportCmd->add_option("setup", inFile, "Setup file (any generation)")->required();
    exportCmd->add_option("-o,--output", outFile, "Keys file to write (default: standard output)");
    exportCmd->add_flag("--cp437", cp437Out, "Write code page 437 bytes instead of UTF-8");

    auto* importCmd = app.add_subcommand(
        "import", "Merge a keys file into a setup and write the result in the current format");
    importCmd->add_option("in", inFile, "Setup file to start from (missing: a new setup)")
        ->required();
    importCmd->add_option("keys", keysFile, "Keys file, UTF-8 or code page 437")->required();
    importCmd->add_option("out", outFile, "Setup file to write")->required();

    auto* convertCmd =
        app.add_subcommand("convert", "Read a setup of any generation, write the current one");
    convertCmd->add_option("in", inFile, "Setup file to read")->required();
    convertCmd->add_option("out", outFile, "Setup file to write")->required();
    convertCmd->add_flag("--force", force, "Replace the output file when it exists");

    auto* keycodeCmd =
        app.add_subcommand("keycode", "Print the two code bytes of a key name, e.g. 05 00 for F1");
    keycodeCmd
        ->add_option("name", keyName, "Key name: a character, Enter, F1, AltF3, #Pad 5, ^c ...")
        ->required();
    keycodeCmd->add_option("--language", language, "Keyboard language 0 (USA) to 8 (POLISH)")
        ->check(CLI::Range(0, 8));

    int imageType = -1;
    auto* imageCmd = app.add_subcommand(
        "image",
        "Show what a keyboard would receive: the memory image or the frames, without a device");
    imageCmd->add_option("setup", inFile, "Setup file (any generation)")->required();
    imageCmd->add_option("--type", imageType, "Keyboard type 0 to 5 (default: the setup's own)")
        ->check(CLI::Range(0, 5));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    std::string error;
    KeyboardSetup setup;
    if (*showCmd) {
        if (!readSetup(fs, inFile, setup, false, error)) return fail(error);
        if (json) {
            auto j = setupToJson(setup);
            j["file"] = inFile;
            j["format"] = formatName(setup.loadedFormat);
            std::cout << j.dump(2) << "\n";
        } else {
            std::cout << "setup             " << inFile << " (" << formatName(setup.loadedFormat)
                      << " format)\n";
            for (const auto& line : describeSetup(setup))
                std::cout << show(line) << "\n";
        }
        return 0;
    }
    if (*exportCmd) {
        if (!readSetup(fs, inFile, setup, false, error)) return fail(error);
        const KeysExport ex = exportKeysLines(setup);
        std::string text;
        for (const auto& line : ex.lines)
            text += (cp437Out ? line : show(line)) + "\r\n";
        if (outFile.empty()) {
            std::cout << text;
        } else if (!fs.writeFile(cp437::fromUtf8(outFile), text)) {
            return fail(outFile + ": cannot be written");
        }
        for (const auto& p : ex.problems)
            std::cerr << "kbdtool: " << inFile << ": key " << p << "\n";
        return ex.problems.empty() ? 0 : 1;
    }
    if (*importCmd) {
        if (!readSetup(fs, inFile, setup, true, error)) return fail(error);
        const auto lines = readTextLines(fs, cp437::fromUtf8(keysFile));
        if (!lines) return fail(keysFile + ": Error reading keys input file.");
        int bad = 0;
        mergeKeysLines(setup, *lines, [&](int line, std::string_view what) {
            std::cerr << keysFile << ":" << line << ": " << show(keysErrorWords(what)) << "\n";
            ++bad;
            return true;
        });
        if (bad > 0) return fail("errors found in keys definition input file; nothing written");
        if (!writeSetup(fs, outFile, setup, true, error)) return fail(error);
        return 0;
    }
    if (*convertCmd) {
        if (!readSetup(fs, inFile, setup, false, error)) return fail(error);
        if (!writeSetup(fs, outFile, setup, force, error)) return fail(error);
        return 0;
    }
    if (*imageCmd) {
        if (!readSetup(fs, inFile, setup, false, error)) return fail(error);
        const ImageDump dump = imageType < 0
                                   ? dumpMemoryImage(setup)
                                   : dumpMemoryImage(setup, static_cast<std::uint16_t>(imageType));
        std::cout << show(dump.text);
        return dump.overflow || dump.refused ? 1 : 0;
    }
    if (*keycodeCmd) {
        const KeyCode code = nameToKeyCode(cp437::fromUtf8(keyName),
                                           static_cast<std::uint16_t>(language < 0 ? 0 : language));
        if (code.isNone()) return fail("'" + keyName + "' names no key");
        std::cout << hexBytes(code.bytes()) << "\n";
        return 0;
    }
    return 2;
}
