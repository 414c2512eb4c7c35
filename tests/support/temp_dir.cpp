/*
 * Makes a folder with a random name under the system's temporary directory, writes and reads whole
 * files in it by name, and removes it with its contents when the object goes. The path is kept as
 * UTF-8 text and turned into a filesystem path again at each use, so names outside ASCII survive
 * on every system. Files are handled as bytes, with no change of line ends.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace talvo::test {
namespace {

// A path from its UTF-8 form, also where the system's own narrow form is another code page.
std::filesystem::path fromUtf8(std::string_view utf8) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

// The generic form has forward slashes on every platform.
std::string toUtf8(const std::filesystem::path& p) {
    const std::u8string s = p.generic_u8string();
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
}

}  // namespace

TempDir::TempDir() {
    // A name of its own, made where no other process can have made it.
    static std::mt19937_64 random(std::random_device{}());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir =
            base / ("talvo-test-" + std::to_string(random() % 1'000'000'000'000ULL));
        std::error_code ec;
        // True only when this call made the folder. A name already taken gives false without an
        // error, and the loop goes on with another number.
        if (std::filesystem::create_directory(dir, ec)) {
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, ec);
            path_ = toUtf8(dir);
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken rights away from the folder, and remove_all must be able to list and
    // change it, so the owner's rights come back first. The error-code forms keep a failed
    // clean-up from throwing out of the destructor.
    std::filesystem::permissions(fromUtf8(path_), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(fromUtf8(path_), ec);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
    // Opening this way empties a file that already exists, so the bytes replace its content.
    std::ofstream out(fromUtf8(file(name)), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(std::string_view name) const {
    // A file that cannot be opened reads as an empty string; exists() tells the two apart.
    std::ifstream in(fromUtf8(file(name)), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool TempDir::exists(std::string_view name) const {
    return std::filesystem::exists(fromUtf8(file(name)));
}

}  // namespace talvo::test
