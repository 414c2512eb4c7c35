// The recovery file's name beside its setup, and the notice's command, which a shell takes as
// it stands wherever the setup lies.
#include "core/recovery_name.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(RecoveryName, BesideTheSetupAndNamedSoThatAShellCanCompareThem) {
    struct Case {
        const char* setup;
        const char* file;
        const char* command;  // in the notice, from the current directory /w
    };
    const Case cases[] = {
        {"X.KBD", "X.KBD.recovered", "kbdtool diff X.KBD X.KBD.recovered\r"},
        {"/w/X.KBD", "/w/X.KBD.recovered", "kbdtool diff X.KBD X.KBD.recovered\r"},
        {"/shop/X.KBD", "/shop/X.KBD.recovered",
         "kbdtool diff /shop/X.KBD /shop/X.KBD.recovered\r"},
        {"MY SHOP.KBD", "MY SHOP.KBD.recovered",
         "kbdtool diff 'MY SHOP.KBD' 'MY SHOP.KBD.recovered'\r"},
        {"IT'S.KBD", "IT'S.KBD.recovered",
         "kbdtool diff 'IT'\\''S.KBD' 'IT'\\''S.KBD.recovered'\r"},
        {"", "NONAME.KBD.recovered", "kbdtool diff NONAME.KBD NONAME.KBD.recovered\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recoveryFileName(c.setup), c.file) << c.setup;
        const std::string notice = recoveryNotice(c.setup, "/w");
        EXPECT_NE(notice.find(c.command), std::string::npos) << c.setup << "\n" << notice;
    }
    EXPECT_EQ(recoveryNotice("/shop/X.KBD", "/w"),
              "Changes to X.KBD that were not saved when TALVO\r"
              "last ended are in X.KBD.recovered.\r\r"
              "Compare:  kbdtool diff /shop/X.KBD /shop/X.KBD.recovered\r"
              "Keep them: open X.KBD.recovered, save it as X.KBD.\r"
              "Delete X.KBD.recovered when done with it.");
}

}  // namespace
}  // namespace talvo
