/*
 * Turns command lines into answers and keystrokes, and keystrokes into terminal bytes. A line goes
 * through runSimCommand in CP437; its keystrokes reach the typist before the answer is sent, so a
 * missing or failing typist can still replace that answer with an error. The typing function below
 * merges and paces the bytes on the clock.
 */
#include "device/sim_command_input.h"

#include "device/sim_commands.h"
#include "platform/cp437.h"
#include "platform/terminal_key_bytes.h"

namespace talvo {
namespace {

// Keystrokes this close together go to the terminal in one piece.
constexpr std::uint32_t kTogetherMs = 50;

}  // namespace

void SimCommandInput::take() {
    for (const std::string& line : input_.take())
        run(line);
}

void SimCommandInput::run(std::string_view line) {
    SimCommandResult r =
        runSimCommand(cp437::fromUtf8(line), keyboard_.held(), keyboard_.options().language);
    if (!r.typed.empty()) {
        if (!typist_) {
            r.answer = "error: nothing to type into; start kbdsim with --tmux PANE";
        } else if (!typist_(r.typed)) {
            r.answer = "error: the keys could not be typed into the terminal";
        }
    }
    if (!r.answer.empty()) answer_(cp437::toUtf8(r.answer));
}

bool typeIntoTerminal(const std::vector<TimedKeystroke>& keys, Clock& clock,
                      const std::function<bool(std::string_view bytes)>& send) {
    const std::uint64_t start = clock.nowMs();
    std::string piece;
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The gap counts from the previous key, not from the piece's start: keys at 0, 40 and 80
        // ms share a piece, 0 and 50 make two.
        if (!piece.empty() && keys[i].atMs - last >= kTogetherMs) {
            if (!send(piece)) return false;
            piece.clear();
        }
        if (piece.empty()) {
            // Measured from the common start, so time spent in send does not add up; a late piece
            // goes at once.
            const std::uint64_t at = start + keys[i].atMs;
            const std::uint64_t now = clock.nowMs();
            if (at > now) clock.delayMs(static_cast<std::uint32_t>(at - now));
        }
        piece += terminalKeyBytes(keys[i].word);
        last = keys[i].atMs;
    }
    return piece.empty() || send(piece);
}

}  // namespace talvo
