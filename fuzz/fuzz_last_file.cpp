// Any bytes as LASTFILE.DAT: resolving the setup name never crashes, gives a name of at most
// 255 characters, and once written and read back the name stays what it is. The files live in
// memory, so that a run leaves nothing behind and takes no disk time.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/context.h"
#include "core/last_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace {

using namespace talvo;

class MemoryFile final : public InputFile {
  public:
    explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() const override { return bytes_.size(); }
    bool read(void* buffer, std::size_t count) override {
        if (count > bytes_.size() - pos_) return false;
        std::memcpy(buffer, bytes_.data() + pos_, count);
        pos_ += count;
        return true;
    }
    bool seek(std::uint64_t position) override {
        if (position > bytes_.size()) return false;
        pos_ = static_cast<std::size_t>(position);
        return true;
    }
    std::size_t readSome(void* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, bytes_.size() - pos_);
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

  private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

// The files of one folder, by name as given.
class MemoryFileSystem final : public FileSystem {
  public:
    std::unique_ptr<InputFile> openRead(std::string_view name) override {
        const auto it = files_.find(std::string(name));
        return it == files_.end() ? nullptr : std::make_unique<MemoryFile>(it->second);
    }
    WriteResult writeFile(std::string_view name, std::string_view bytes) override {
        files_[std::string(name)] = std::string(bytes);
        return {true, {}};
    }
    std::string currentDirectory() const override { return "/fuzz"; }
    bool changeDirectory(std::string_view) override { return false; }
    std::vector<DirectoryEntry> listDirectory(std::string_view) override { return {}; }
    bool isDirectory(std::string_view name) override { return name == "/fuzz"; }
    std::string hostPath(std::string_view name) const override {
        return "/fuzz/" + std::string(name);
    }

  private:
    std::map<std::string, std::string> files_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static VirtualClock clock;
    static TextConsole console([](std::string_view) {}, false);
    MemoryFileSystem files;
    if (!files.writeFile(kLastFileName, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    Platform platform;
    platform.clock = &clock;
    platform.console = &console;
    platform.files = &files;
    Context ctx(platform);
    auto resolve = [&] {
        ctx.setup.setupFileName.clear();
        resolveSetupFileName(ctx);  // reads the file, then writes it again
        const std::string name = ctx.setup.setupFileName.str();
        if (name.empty() || name.size() > 255) std::abort();
        return name;
    };
    resolve();
    const std::string second = resolve();
    if (resolve() != second) std::abort();
    return 0;
}
