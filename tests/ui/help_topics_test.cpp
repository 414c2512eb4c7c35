// The help file that ships with the program: a topic for every help context, and every cross
// reference leads to a topic.
#include <gtest/gtest.h>

#include "tui/help_file.h"

namespace talvo {
namespace {

TEST(HelpTopics, EveryContextHasATopic) {
    const std::string text = [] {
        FILE* f = std::fopen(TALVO_SOURCE_DIR "/help/talvh.txt", "rb");
        std::string s;
        char buf[4096];
        for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            s.append(buf, n);
        if (f) std::fclose(f);
        return s;
    }();
    const auto file = tui::HelpFile::parse(text);
    ASSERT_TRUE(file);
    const std::uint16_t contexts[] = {0,      1000,   1100,   1101,   1200,  1210, 1211,   1220,
                                      1230,   1240,   1250,   1260,   1300,  1310, 1320,   1330,
                                      1340,   1350,   1360,   1400,   1500,  2000, 0xFF01, 0xFF02,
                                      0xFF03, 0xFF04, 0xFF06, 0xFF07, 0xFF08};
    for (std::uint16_t c : contexts) {
        EXPECT_TRUE(file->hasTopic(c)) << c;
        for (const auto& ref : file->topic(c).refs) {
            EXPECT_TRUE(file->hasTopic(ref.target)) << c << " refers to " << ref.target;
        }
    }
}

}  // namespace
}  // namespace talvo
