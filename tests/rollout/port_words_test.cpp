/*
 * Checks the words for a port's condition in two forms: a text for people, with details such as
 * the group or PID, and a short state word that stays the same whatever the details. One table
 * feeds both functions, and the answers to a probe follow.
 */
#include "rollout/port_words.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

TEST(PortWords, EachStateInWordsOfItsOwn) {
    const struct {
        DeviceCheck check;
        const char* text;
        const char* state;
    } cases[] = {
        {DeviceCheck{}, "ready", "ready"},
        {DeviceCheck::of(DeviceProblem::missing), "missing", "missing"},
        {DeviceCheck::noPermission("dialout", true), "no permission (join the group dialout)",
         "no-permission"},
        {DeviceCheck::noPermission("root", false),
         "no permission (owned by the group root, which may not use it)", "no-permission"},
        {DeviceCheck::of(DeviceProblem::noPermission), "no permission", "no-permission"},
        {DeviceCheck::of(DeviceProblem::notSerial), "not a serial device", "not-serial"},
        {DeviceCheck::busy(812), "busy (in use by PID 812)", "busy"},
        {DeviceCheck::busy(0), "busy", "busy"},
        {DeviceCheck::other("Input/output error"), "cannot be opened (Input/output error)",
         "error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(deviceText(c.check), c.text);
        // Several rows share a state, so the text is printed to tell which one failed.
        EXPECT_EQ(deviceState(c.check), c.state) << c.text;
    }
    EXPECT_EQ(probeText(std::nullopt), "no answer");
    EXPECT_EQ(probeText(4), "keyboard ROM version 4");
    EXPECT_EQ(probeState(std::nullopt), "no-answer");
    // Version 0 is still an answer; only an empty optional means that none came.
    EXPECT_EQ(probeState(0), "keyboard");
}

}  // namespace
}  // namespace talvo
