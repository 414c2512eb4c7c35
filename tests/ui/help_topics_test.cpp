// The help file that ships with the program: a topic for every help context, and every cross
// reference leads to a topic.
#include <gtest/gtest.h>

#include "core/commands.h"
#include "tui/commands.h"
#include "tui/help_file.h"

namespace talvo {
namespace {

// Guards the link between the program's help contexts and the help text: a context without a
// topic, or a reference to a missing one, fails here.
TEST(HelpTopics, EveryContextHasATopic) {
    const std::string text = [] {
        // The source directory is a string literal joined to the path at compile time, so the test
        // does not depend on the working directory. Binary mode keeps the line ends as they are in
        // the file.
        FILE* f = std::fopen(TALVO_SOURCE_DIR "/help/talvh.txt", "rb");
        std::string s;
        char buf[4096];
        // If the file could not be opened, f is null: the loop ends before the first read and the
        // text stays empty.
        for (std::size_t n; f && (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            s.append(buf, n);
        if (f) std::fclose(f);
        return s;
    }();
    const auto file = tui::HelpFile::parse(text);
    // The loop below uses the parsed file, so the test has to stop here if there is none.
    ASSERT_TRUE(file);
    // This list is kept by hand. A new help context is checked only once it is added here.
    const std::uint16_t contexts[] = {tui::hcNoContext,
                                      hcAbout,
                                      hcFileMenu,
                                      hcFileDialog,
                                      hcKeyboardMenu,
                                      hcKeyboardConfigure,
                                      hcDefineLayout,
                                      hcKeyboardType,
                                      hcKeyClick,
                                      hcMacroPlayDelay,
                                      hcKeyDelayTime,
                                      hcLanguage,
                                      hcMsrMenu,
                                      hcMsrConfigure,
                                      hcMsrTracks,
                                      hcMsrDataPlayDelay,
                                      hcMsrHeaderKey,
                                      hcMsrSeparatorKey,
                                      hcMsrTrackAndTrailerKeys,
                                      hcTestWindow,
                                      hcKeyboardCheck,
                                      hcProgramKeyboard,
                                      hcLayoutView,
                                      hcFileNew,
                                      hcFileOpen,
                                      hcFileSave,
                                      hcFileSaveAs,
                                      hcFileChangeDir,
                                      hcFileDosShell,
                                      hcFileExit};
    for (std::uint16_t c : contexts) {
        EXPECT_TRUE(file->hasTopic(c)) << c;
        for (const auto& ref : file->topic(c).refs) {
            // The message gives both numbers: the topic holding the reference and the target it
            // fails to reach.
            EXPECT_TRUE(file->hasTopic(ref.target)) << c << " refers to " << ref.target;
        }
    }
}

}  // namespace
}  // namespace talvo
