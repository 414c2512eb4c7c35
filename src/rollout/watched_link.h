// The link to the units of a rollout port, watched: every byte and typematic command passes
// through unchanged, the frames are counted as they go out (for the progress and the record),
// the unit's answer to the version query is kept, and once a stop is requested nothing more is
// sent or waited for, so that the run in progress fails at its next byte and ends at once.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/pc_keyboard.h"
#include "platform/serial_ports.h"
#include "platform/stop_flag.h"

namespace talvo {

class WatchedLine final : public SerialLine {
  public:
    // `frames` counts the frames sent whole to the unit; any thread may read it.
    WatchedLine(SerialLine& line, const StopFlag& stop, std::atomic<int>& frames)
        : line_(line), stop_(stop), frames_(frames) {}

    void setModemLines(bool dtr, bool rts) override { line_.setModemLines(dtr, rts); }
    bool send(std::uint8_t byte) override;
    std::optional<std::uint8_t> receive(std::uint32_t timeoutMs) override;
    std::optional<std::uint8_t> receiveNow() override;
    void discardInput() override { line_.discardInput(); }

    // A new unit: frames counted afresh; `romVersion` what it answered before its run.
    void startUnit(std::optional<int> romVersion);
    // The last ROM version this unit answered to a version query.
    std::optional<int> romVersion() const { return romVersion_; }

  private:
    SerialLine& line_;
    const StopFlag& stop_;
    std::atomic<int>& frames_;
    int frameBytesLeft_ = 0;  // bytes of the frame being sent still to come
    bool versionAsked_ = false;
    std::optional<int> romVersion_;
};

// A line that another object keeps: what the serial ports open at each initialisation while
// the port holds its device for the whole rollout.
class BorrowedLine final : public SerialLine {
  public:
    explicit BorrowedLine(SerialLine& line) : line_(line) {}
    void setModemLines(bool dtr, bool rts) override { line_.setModemLines(dtr, rts); }
    bool send(std::uint8_t byte) override { return line_.send(byte); }
    std::optional<std::uint8_t> receive(std::uint32_t timeoutMs) override {
        return line_.receive(timeoutMs);
    }
    std::optional<std::uint8_t> receiveNow() override { return line_.receiveNow(); }
    void discardInput() override { line_.discardInput(); }

  private:
    SerialLine& line_;
};

// The keyboard interface, watched the same way: a memory frame is five typematic commands with
// delay 0. After a stop only the command that gives the PC keyboard its repeat back goes out.
class WatchedPcKeyboard final : public PcKeyboard {
  public:
    // `frames` counts the memory frames sent whole to the unit; any thread may read it.
    WatchedPcKeyboard(PcKeyboard& keyboard, const StopFlag& stop, std::atomic<int>& frames)
        : keyboard_(keyboard), stop_(stop), frames_(frames) {}

    bool keyWaiting() override { return !stop_.requested() && keyboard_.keyWaiting(); }
    bool waitForKey(std::uint32_t timeoutMs) override;
    std::uint16_t readKey() override { return keyboard_.readKey(); }
    std::uint8_t shiftFlags() override { return keyboard_.shiftFlags(); }
    std::uint8_t extendedShiftFlags() override { return keyboard_.extendedShiftFlags(); }
    bool enhanced() override { return keyboard_.enhanced(); }
    void setTypematic(std::uint8_t rate, std::uint8_t delay) override;
    void programModeWait(bool waiting) override { keyboard_.programModeWait(waiting); }
    void linkInUse(bool inUse) override { keyboard_.linkInUse(inUse); }

    void startUnit();

  private:
    PcKeyboard& keyboard_;
    const StopFlag& stop_;
    std::atomic<int>& frames_;
    int values_ = 0;  // of the frame being sent
};

}  // namespace talvo
