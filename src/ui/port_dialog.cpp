/*
 * Builds the port dialog and runs it as a blocking question. makePortDialog() only assembles the
 * views, so the result can be inserted, inspected or executed by its caller; choosePort() executes
 * it with one data record that carries the preset in and the choice out.
 */
#include "ui/port_dialog.h"

#include <string>
#include <vector>

#include "core/commands.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/commands.h"

namespace talvo {

std::unique_ptr<tui::Dialog> makePortDialog(bool offerKeyboard) {
    auto d = std::make_unique<tui::Dialog>(tui::Rect(22, 8, 54, 19), "");
    std::vector<std::string> items = {" Send using COM~1~", " Send using COM~2~",
                                      " Send using COM~3~", " Send using COM~4~"};
    if (offerKeyboard) items.emplace_back(" Send using ~K~BD");
    const int rows = static_cast<int>(items.size());
    // One row for each item: four ports fill rows 2 to 5, and the keyboard item adds row 6, which
    // still leaves row 7 blank above the buttons at row 8.
    auto ports = std::make_unique<tui::RadioButtons>(tui::Rect(4, 2, 28, 2 + rows), items);
    ports->helpCtx = hcProgramKeyboard;
    d->insert(std::move(ports));
    d->insert(
        std::make_unique<tui::Button>(tui::Rect(4, 8, 14, 10), "O~K~", tui::cmdOK, tui::bfDefault));
    d->insert(std::make_unique<tui::Button>(tui::Rect(17, 8, 27, 10), "Cancel", tui::cmdCancel,
                                            tui::bfNormal));
    return d;
}

std::optional<int> choosePort(tui::Application& app, int preset, bool offerKeyboard) {
    auto dialog = makePortDialog(offerKeyboard);
    // A negative preset means no earlier choice and selects the first button: -1 becomes 0, while
    // 2 stays 2 and selects COM3.
    tui::DataRecord record{static_cast<std::uint16_t>(preset < 0 ? 0 : preset)};
    if (app.executeDialog(*dialog, &record) == tui::cmdCancel) return std::nullopt;
    return static_cast<int>(tui::asNumber(record[0]));
}

}  // namespace talvo
