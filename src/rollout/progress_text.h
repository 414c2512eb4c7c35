// What people see of a rollout: on a terminal one line per port (a bar, the frame count, the
// time left, the units done) redrawn in place; on a pipe or a file one line per unit as it ends;
// at the end a summary ("12 programmed, 1 failed").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "rollout/rollout.h"

namespace talvo {

// One port's terminal line, its name padded to `nameWidth`, cut to `width` columns.
std::string portLine(const std::string& name, std::size_t nameWidth, const PortStatus& status,
                     const UnitPlan& plan, int width);
// The line of a unit that ended.
std::string unitLine(const UnitRecord& record);
// "12 programmed, 1 failed", and the units interrupted when there are any.
std::string summaryText(const RolloutCounts& counts);

// A block of lines kept in place on a terminal: each draw rewrites the lines that changed, the
// cursor left below the block. Lines end in CR LF, so that a terminal without output processing
// shows them too.
class ProgressBoard {
  public:
    // The bytes that bring the terminal from the last draw to `lines`; empty when nothing changed.
    std::string draw(const std::vector<std::string>& lines);

  private:
    std::vector<std::string> shown_;
    bool drawn_ = false;
};

}  // namespace talvo
