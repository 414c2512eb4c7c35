/*
 * Builds the text of a rollout's progress: a line per port, a line per ended unit and a summary.
 * portLine picks its words by the port's phase and puts the bar, the time left and the counts
 * together from the helpers here. ProgressBoard remembers the lines it drew last and returns only
 * the bytes that change them; writing those bytes is left to the caller.
 */
#include "rollout/progress_text.h"

#include <cstdio>

namespace talvo {
namespace {

constexpr int kBarWidth = 20;

std::string counted(const PortStatus& s) {
    std::string text = std::to_string(s.ok) + " ok";
    if (s.failed) text += ", " + std::to_string(s.failed) + " failed";
    if (s.interrupted) text += ", " + std::to_string(s.interrupted) + " interrupted";
    return text;
}

std::string minutes(std::int64_t ms) {
    // Rounds up to whole seconds, so that 0:00 shows only when nothing is left: 1 ms gives 0:01,
    // and 61500 ms gives 62 s, shown as 1:02.
    const std::int64_t s = (ms + 999) / 1000;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(s / 60),
                  static_cast<long long>(s % 60));
    return buf;
}

std::string bar(int done, int total) {
    // Whole-number division rounds down, so the bar is full only at the last frame: 29 of 30 gives
    // 580 / 30 = 19 marks. A total of 0 gives an empty bar, and a count above the total stays at
    // 20.
    const int filled = total > 0 ? std::min(kBarWidth, done * kBarWidth / total) : 0;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "]";
}

}  // namespace

std::string portLine(const std::string& name, std::size_t nameWidth, const PortStatus& s,
                     const UnitPlan& plan, int width) {
    std::string line = name;
    if (line.size() < nameWidth) line.append(nameWidth - line.size(), ' ');
    line += "  ";
    switch (s.phase) {
        case PortPhase::starting:
            line += "opening";
            break;
        case PortPhase::programming:
            line += "unit " + std::to_string(s.unit) + "  " + bar(s.frames, plan.frames) + " " +
                    std::to_string(s.frames) + "/" + std::to_string(plan.frames) + " frames  " +
                    minutes(plan.msLeft(s.frames)) + " left  " + counted(s);
            break;
        case PortPhase::unplugWait:
            line += "unit " + std::to_string(s.unit) + " done: unplug it  " + counted(s);
            break;
        case PortPhase::nextWait:
            line += "waiting for the next keyboard  " + counted(s);
            break;
        case PortPhase::finished:
            line += "finished: " + counted(s);
            break;
        case PortPhase::unusable:
            line += s.problem;
            break;
    }
    // The last column stays free, since a line that wrapped would take two rows and put draw's
    // cursor movement off. At width 80, a line of 80 is cut to 79. A width of 0 or 1 cuts nothing.
    if (width > 1 && line.size() >= static_cast<std::size_t>(width))
        line.resize(static_cast<std::size_t>(width - 1));
    return line;
}

std::string unitLine(const UnitRecord& r) {
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.1f", r.seconds);
    std::string line = r.port + " unit " + std::to_string(r.unit) + ": " +
                       std::string(resultName(r.result)) + ", " + std::to_string(r.frames) +
                       " frames, " + secs + " s";
    if (r.romVersion) line += ", ROM version " + std::to_string(*r.romVersion);
    if (!r.error.empty()) line += ": " + r.error;
    return line;
}

std::string summaryText(const RolloutCounts& c) {
    std::string text =
        std::to_string(c.ok) + " programmed, " + std::to_string(c.failed) + " failed";
    if (c.interrupted) text += ", " + std::to_string(c.interrupted) + " interrupted";
    return text;
}

std::string ProgressBoard::draw(const std::vector<std::string>& lines) {
    std::string out;
    if (!drawn_ || lines.size() != shown_.size()) {
        // The whole block, below whatever was there.
        for (const std::string& line : lines)
            out += line + "\x1b[K\r\n";
    } else {
        std::size_t first = 0;
        while (first < lines.size() && lines[first] == shown_[first])
            ++first;
        // Leaving here also keeps a move up by 0 lines from being sent, which terminals take as 1.
        if (first == lines.size()) return {};
        // Up to the first line that changed, then down the block, rewriting what changed.
        out += "\r\x1b[" + std::to_string(lines.size() - first) + "A";
        for (std::size_t i = first; i < lines.size(); ++i) {
            // An unchanged line is only stepped over by its line end; the erase after a changed
            // one removes the rest of a longer old line.
            if (lines[i] != shown_[i]) out += lines[i] + "\x1b[K";
            out += "\r\n";
        }
    }
    drawn_ = true;
    shown_ = lines;
    return out;
}

}  // namespace talvo
