#include "kbdtool_support.h"

#include <iostream>
#include <iterator>
#include <string_view>

#include "core/setup_file.h"
#include "platform/cp437.h"

namespace talvo::kbdtool {

int fail(const std::string& message) {
    std::cerr << "kbdtool: " << message << "\n";
    return kExitFailure;
}

std::string toTerminal(const std::string& cp437) {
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
    if (const WriteResult written = fs.writeFile(cpName, encodeSetupFile(setup)); !written) {
        error = name + ": cannot be written: " + cp437::toUtf8(written.reason);
        return false;
    }
    return true;
}

std::string formatName(LoadedFormat format) {
    return format == LoadedFormat::old       ? "old"
           : format == LoadedFormat::current ? "current"
                                             : "new";
}

bool readInput(FileSystem& fs, const std::string& name, std::string& bytes, std::string& error) {
    if (name == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            error = "standard input cannot be read";
            return false;
        }
        return true;
    }
    const auto file = fs.openRead(cp437::fromUtf8(name));
    if (!file) {
        error = name + ": not found";
        return false;
    }
    bytes.assign(static_cast<std::size_t>(file->size()), '\0');
    if (!file->read(bytes.data(), bytes.size())) {
        error = name + ": cannot be read";
        return false;
    }
    return true;
}

}  // namespace talvo::kbdtool
