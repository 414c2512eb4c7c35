#include "kbdtool_support.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string_view>

#include "core/setup_file.h"
#include "core/strings.h"
#include "platform/cp437.h"
#include "platform/environment.h"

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

namespace {

// Paths from and to their UTF-8 form (the host's), also where the system's own narrow form is
// another code page.
std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string utf8Of(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace

std::string installedDataFile(FileSystem& fs, const std::string& name) {
    const std::filesystem::path program = pathFromUtf8(SystemEnvironment().programPath());
    const std::filesystem::path dir = program.parent_path();
    for (const auto& candidate : {dir / name, dir / ".." / "share" / "talvo" / name}) {
        const std::string path = utf8Of(candidate.lexically_normal());
        if (fs.openRead(cp437::fromUtf8(path))) return path;
    }
    return {};
}

std::string fileUri(const std::string& hostPath) {
    // A path with a drive (C:\DIR\FILE) is the URI's path /C:/DIR/FILE.
    const bool drive = hostPath.size() >= 2 && hostPath[1] == ':' &&
                       std::isalpha(static_cast<unsigned char>(hostPath[0]));
    std::string uri = drive ? "file:///" : "file://";
    for (std::size_t i = 0; i < hostPath.size(); ++i) {
        const char c = drive && hostPath[i] == '\\' ? '/' : hostPath[i];
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || std::string_view("/-._~").find(c) != std::string_view::npos ||
            (drive && i == 1)) {
            uri += c;
        } else {
            uri += "%" + hexByte(b);
        }
    }
    return uri;
}

}  // namespace talvo::kbdtool
