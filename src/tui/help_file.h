// The help file: a text with one topic per help context and cross references between topics
// (the format is described in docs/help-format.md). Reading never fails by crashing: a file that
// is not a help file, is too big or is malformed gives no help file, so that the caller can say
// "Could not open help file."
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {
class FileSystem;
}

namespace talvo::tui {

struct CrossRef {
    int line = 0;    // in the topic's lines
    int column = 0;  // where the keyword starts
    int length = 0;
    std::uint16_t target = 0;  // the help context it leads to
};

struct HelpTopic {
    std::vector<std::string> lines;  // CP437
    std::vector<CrossRef> refs;      // in reading order
};

class HelpFile {
  public:
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxLineLength = 512;
    static constexpr std::size_t kMaxTopics = 8192;

    // A help file from its bytes; nullopt when they are not one.
    [[nodiscard]] static std::optional<HelpFile> parse(std::string_view bytes);
    // Reads and parses a file; nullopt when it cannot be opened or read, or is not a help file.
    [[nodiscard]] static std::optional<HelpFile> load(talvo::FileSystem& files,
                                                      std::string_view name);

    bool hasTopic(std::uint16_t context) const { return index_.count(context) != 0; }
    // The topic of a context, or a topic saying that there is no help for it.
    const HelpTopic& topic(std::uint16_t context) const;
    std::size_t topicCount() const { return topics_.size(); }

  private:
    // One line after the signature: a comment, a topic's start, or a line of the last topic;
    // false when the file is no help file.
    bool addLine(std::string_view line);
    // A topic for the contexts of a `.topic` line (after the word).
    bool addTopic(std::string_view contexts);

    std::vector<std::shared_ptr<HelpTopic>> topics_;
    std::map<std::uint16_t, std::size_t> index_;
};

}  // namespace talvo::tui
