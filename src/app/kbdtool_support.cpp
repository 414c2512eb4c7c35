/*
 * Reads setups from setup files or JSON documents, writes them back, and turns failures into
 * messages and exit codes. A lone setup file is decoded directly by readSetup; anything else goes
 * through a DocumentLibrary and DocumentChain, whose reader converts setup files to documents so
 * that both kinds can be mixed. The first bytes of the content decide which kind a file is, not
 * its name. File names arrive in UTF-8 and are converted to CP437 for the FileSystem.
 */
#include "kbdtool_support.h"

#include <iostream>
#include <iterator>
#include <string_view>

#include "core/setup_file.h"
#include "platform/cp437.h"
#include "setup_json.h"

namespace talvo::kbdtool {

namespace {

// How much of a file tells a document from a setup file.
constexpr std::size_t kSniffBytes = 4096;

// The bytes (or the first of them) of a document rather than of a setup file: JSON's text, which
// holds no zero byte and begins with a brace or a bracket (a setup file's records are padded
// with zeros).
bool looksLikeDocument(std::string_view bytes) {
    // Cutting to the same length here makes the verdict on a whole file equal to the one on the
    // prefix that isDocumentFile reads.
    bytes = bytes.substr(0, kSniffBytes);
    if (bytes.find('\0') != std::string_view::npos) return false;
    // Blank space that JSON allows is skipped. An empty or entirely blank text finds no first
    // character and is not taken for a document.
    const auto first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && (bytes[first] == '{' || bytes[first] == '[');
}

}  // namespace

int fail(const std::string& message) {
    std::cerr << "kbdtool: " << message << "\n";
    return kExitFailure;
}

std::string toTerminal(const std::string& cp437) {
    std::string out;
    std::size_t start = 0;
    // The loop runs one step past the last character so that a final piece without a line end is
    // converted too. For "ab\ncd" it converts positions 0 to 1 at i = 2, sets start to 3, and
    // converts 3 to 4 at i = 5. Line ends are added directly and never pass through the CP437
    // conversion.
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
    // The caller's setup is cleared before the file is tried, so its former content is lost even
    // when the read fails.
    setup.newSetup();
    setup.resetGrid();
    switch (readSetupFile(fs, cp437::fromUtf8(name), setup)) {
        case SetupRead::loaded:
            break;
        case SetupRead::notFound:
            if (missingIsNew) {
                // Made new again after the attempt; it then goes through the keypad rule below
                // just as a loaded setup does.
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
    // The reason comes from the file system in CP437 and is converted, while the name is already
    // UTF-8.
    if (const WriteResult written = fs.writeFile(cpName, encodeSetupFile(setup)); !written) {
        error = name + ": cannot be written: " + cp437::toUtf8(written.reason);
        return false;
    }
    return true;
}

std::string formatName(LoadedFormat format) {
    // Anything other than old and current is named "new".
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

// Both functions hold the file system by reference, so it must outlive the reader and any library
// built from it.
DocumentReader documentReader(FileSystem& fs) {
    DocumentReader reader;
    reader.identity = [&fs](const std::string& name) {
        return name == "-" ? name : fs.hostPath(cp437::fromUtf8(name));
    };
    reader.read = [&fs](const std::string& name,
                        std::string& error) -> std::optional<ParsedDocument> {
        std::string bytes;
        if (!readInput(fs, name, bytes, error)) return std::nullopt;
        // Standard input is always parsed as a document, so a setup file piped in gives JSON
        // errors rather than being decoded.
        if (name == "-" || looksLikeDocument(bytes)) return parseSetupDocument(bytes);
        KeyboardSetup setup;
        // The generation follows from the size alone, so a file one byte too long or too short is
        // refused.
        const SetupGeneration generation = setupGenerationForSize(bytes.size());
        if (generation == SetupGeneration::none) {
            error = name + ": not a setup file of 3864, 7360 or 21300 bytes, nor a document";
            return std::nullopt;
        }
        // The same steps in the same order as in readSetup, so that a setup file used as a
        // document says what it would say when read directly.
        setup.newSetup();
        setup.resetGrid();
        decodeSetupFile(setup, generation, bytes);
        setup.applyKeypadRule();
        ParsedDocument d;
        d.document = setupToJson(setup);
        d.readable = true;
        return d;
    };
    return reader;
}

bool isDocumentFile(FileSystem& fs, const std::string& name) {
    if (name == "-") return true;
    const auto file = fs.openRead(cp437::fromUtf8(name));
    // A missing file counts as a setup file, which sends a single name to readSetup and its "not
    // found" message.
    if (!file) return false;
    std::string bytes(kSniffBytes, '\0');
    // Shrunk to what was really read: a 200-byte document would otherwise be followed by 3896 zero
    // bytes, and looksLikeDocument would reject it for them.
    bytes.resize(file->readSome(bytes.data(), bytes.size()));
    return looksLikeDocument(bytes);
}

bool readSetups(FileSystem& fs, const std::vector<std::string>& names, KeyboardSetup& setup,
                std::vector<std::string>& errors, std::size_t& leftOut) {
    leftOut = 0;
    // Only a single setup file takes this direct path; as part of a list it is read as a document
    // by the chain.
    if (names.size() == 1 && !isDocumentFile(fs, names[0])) {
        std::string error;
        if (readSetup(fs, names[0], setup, false, error)) return true;
        errors.push_back(error);
        return false;
    }
    DocumentLibrary library(documentReader(fs));
    DocumentChain chain(library);
    for (const std::string& name : names) {
        if (!chain.add(name)) {
            errors = chain.errors();
            return false;
        }
    }
    SetupFromDocuments built = chain.build();
    if (built.faults.empty()) {
        // On the document path the caller's setup is replaced only when there are no faults, and
        // is otherwise left as it was.
        setup = std::move(built.setup);
        return true;
    }
    for (const DocumentFault& f : built.faults)
        errors.push_back(faultText(chain, f));
    leftOut = built.faultsLeftOut;
    return false;
}

int failAll(const std::vector<std::string>& errors, std::size_t leftOut) {
    for (const std::string& e : errors)
        std::cerr << "kbdtool: " << e << "\n";
    if (leftOut > 0) {
        std::cerr << "kbdtool: " << leftOut << (leftOut == 1 ? " more fault" : " more faults")
                  << "\n";
    }
    return kExitFailure;
}

std::string joinedNames(const std::vector<std::string>& names) {
    // The separator is skipped while the result is still empty, so base.json and "-" give
    // "base.json + standard input".
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : " + ") + (n == "-" ? std::string("standard input") : n);
    return out;
}

}  // namespace talvo::kbdtool
