// The programmable keyboard at the other end of the link, as a model: it takes key frames,
// memory frames and the version query from a serial byte stream and answers them; over the
// keyboard interface it takes typematic values, has its user press the corner keys (typing the
// program-mode signature) and echoes each memory frame. It records its memory, and writes
// every frame it receives to a transcript, one line each (the units of a row one after another,
// each unit's frames in order):
//   KEY aa bb cc   key frame          MEM aaa dd   memory frame (either link)
//   VER            version query      TYP rr d     typematic command outside a frame
//   BAD xx xx ...  bytes that form no frame
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/keyboard_firmware.h"
#include "device/keyboard_typing.h"
#include "device/sim_options.h"
#include "platform/clock.h"

namespace talvo {

class SimulatedKeyboard {
  public:
    using Transcript = std::function<void(std::string_view line)>;

    SimulatedKeyboard(SimOptions options, Transcript transcript);

    const SimOptions& options() const { return options_; }
    // The time that unit swaps are measured on (none: a swap is over with the next byte).
    void setClock(Clock* clock) { clock_ = clock; }
    // Later frames go to this transcript (none when empty); memory and state go on.
    void setTranscript(Transcript transcript) { transcript_ = std::move(transcript); }

    // Serial link: one byte from the PC; the bytes the keyboard answers.
    std::string receive(std::uint8_t byte);
    // The line is closed: a partial frame and pending stray bytes are written as BAD.
    void endOfInput();

    // Keyboard interface.
    void typematic(std::uint8_t rate, std::uint8_t delay, std::uint64_t nowMs);
    // The program starts (or stops) asking for program mode. A keyboard still in program mode
    // from a run that failed is asked again: its user presses the corner keys once more.
    void programModeWait(bool waiting, std::uint64_t nowMs);
    // The program waits for a keystroke. Asked for program mode, the user presses the corner
    // keys the configured time after the program first waits (past the flush of the PC
    // keyboard that comes before, which would take the signature away).
    void listening(std::uint64_t nowMs);
    // The time the next typed keystroke is there, if any.
    std::optional<std::uint64_t> nextKeyAt() const;
    bool keyReady(std::uint64_t nowMs) const;
    // Takes the next typed keystroke word (keyReady first).
    std::uint16_t takeKey();
    // Types keystroke words into the PC keyboard's stream (the keyboard interface), each
    // `atMs` after `nowMs`, as the keyboard types what a key holds.
    void typeWords(const std::vector<TimedKeystroke>& words, std::uint64_t nowMs);

    // What the keyboard holds: memory frames' bytes by address, key frames' last two bytes by
    // their first; and, with the model the last finished run made of it, what it types.
    const std::array<std::uint8_t, 2048>& memory() const { return held_.bytes; }
    const std::array<std::array<std::uint8_t, 2>, 256>& keySlots() const { return held_.slots; }
    const KeyboardMemory& held() const { return held_; }
    // Key and memory frames received so far (both links).
    int frames() const { return frames_; }
    // The end frame has come (serial key frame FF FF FF, or memory frame 7FFh FFh), to the last
    // of the units. After each earlier unit's end frame the keyboard is swapped: for swapMs
    // nothing is heard or answered, then a new unit (empty memory, frames counted afresh, the
    // same options) answers.
    bool finished() const { return finished_; }
    // The unit being served, from 1.
    int unit() const { return unit_; }
    bool inProgramMode(std::uint64_t nowMs) const {
        return programModeFrom_ && nowMs >= *programModeFrom_;
    }

  private:
    struct Key {
        std::uint64_t atMs;
        std::uint16_t word;
    };
    std::string answerFrame();
    void keyFrame();
    void memoryFrame(std::uint16_t address, std::uint8_t data);
    void flushBad();
    void line(const std::string& text);
    void type(std::uint64_t atMs, std::string_view chars);
    void endFrame();
    // True while the keyboard is unplugged for the swap; the next unit is plugged in once the
    // swap is over.
    bool swapping();

    SimOptions options_;
    Transcript transcript_;
    Clock* clock_ = nullptr;
    int unit_ = 1;
    std::optional<std::uint64_t> swapFrom_;  // the time the unit's end frame came
    std::string pending_;                    // a frame being received
    std::vector<std::uint8_t> bad_;          // bytes that form no frame, not yet written
    KeyboardMemory held_;
    std::bitset<256> runSlots_;  // key frames' first bytes since the last end frame
    int frames_ = 0;
    bool finished_ = false;
    std::optional<std::uint64_t> programModeFrom_;
    bool asked_ = false;                // program mode asked for, the corner keys not pressed yet
    std::vector<std::uint8_t> values_;  // typematic values of the frame being received
    std::deque<Key> keys_;
};

}  // namespace talvo
