// The keyboard link of the programming runs: the port choice and set-up, the byte-level
// primitives over the BIOS-style serial ports and the PC keyboard, the three frame kinds with
// their acknowledgements, the program-mode handshake, the ROM version query and the debug log.
// All waits go through the platform clock; the link value is ctx.options.linkPort and the
// time-out flag ctx.linkTimedOut.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/context.h"

namespace talvo {

class ProgrammingUi;

inline constexpr std::uint8_t kKeyboardInterfaceLink = 5;
// BIOS keystroke words of the program-mode signature: keypad '*', '+', '-'.
inline constexpr std::uint16_t kSignatureStar = 0x372A;
inline constexpr std::uint16_t kSignaturePlus = 0x4E2B;
inline constexpr std::uint16_t kSignatureMinus = 0x4A2D;
// The typematic setting that gives the PC keyboard its normal repeat back.
inline constexpr std::uint8_t kRestoreRate = 10;
inline constexpr std::uint8_t kRestoreDelay = 1;

inline constexpr const char* kDebugLogName = "KBD.DBG";

// The button the "Send using" dialog starts on (0 to 4 for links 1 to 5): the current link's,
// else, when the dialog does not offer that one (KBD for a type without it), the command
// line's link if offered, else COM1.
int portDialogPreset(std::uint8_t link, std::uint8_t commandLinePort, bool offerKeyboard);

class KeyboardLink {
  public:
    // `ui` is the interactive program's side; null in batch mode.
    KeyboardLink(Context& ctx, ProgrammingUi* ui);
    ~KeyboardLink();

    Context& context() const { return ctx_; }
    ProgrammingUi* ui() const { return ui_; }
    // The interactive side is there to be used.
    bool interactive() const { return ui_ != nullptr && !ctx_.options.batchMode; }
    std::uint8_t link() const { return ctx_.options.linkPort; }
    bool isSerial() const { return link() >= 1 && link() <= 4; }
    std::string name() const;

    // The port choice before a run; false when the user cancelled the dialog, or (after the
    // error is reported) the keyboard interface was chosen where it cannot be had.
    [[nodiscard]] bool selectLink();

    // Serial primitives on BIOS port link - 1.
    [[nodiscard]] std::uint16_t serialSendByte(std::uint8_t byte);
    // Sends the bytes with 1 ms after each; when they all went out, `answerPauseMs` more after
    // the last one, the wait before the answer is read, in the same sleep (one wake-up less per
    // frame; the pauses are the same).
    [[nodiscard]] bool serialSendString(std::string_view bytes, std::uint32_t answerPauseMs = 0);
    std::uint8_t serialReceiveByte();
    void discardSerialInput();

    [[nodiscard]] bool sendKeyFrame(std::uint8_t a, std::uint8_t b, std::uint8_t c);
    [[nodiscard]] bool sendMemoryFrame(std::uint16_t address, std::uint8_t data);

    // PC keyboard primitives.
    void setTypematic(std::uint8_t rate, std::uint8_t delay);
    void flushPcKeyboard(bool fast);
    bool pcKeyWaiting();
    std::uint16_t pcReadKey();

    // Program-mode handshake (keyboard interface): true when the signature came in time.
    [[nodiscard]] bool waitForProgramMode();
    // One keystroke, or nullopt after about a second without one.
    std::optional<std::uint16_t> waitKey();
    // ROM version query (serial services, whatever the link).
    void queryRomVersion();
    std::optional<int> romVersion() const { return romVersion_; }
    void logEchoMismatch(std::string_view expected, std::string_view received);

  private:
    static constexpr std::uint32_t kWaitSliceMs = 1000;
    // The run uses the keyboard interface from now until the link ends.
    void claimKeyboard();
    [[nodiscard]] bool sendMemoryFrameSerial(std::uint16_t address, std::uint8_t data);
    [[nodiscard]] bool sendMemoryFrameKeyboard(std::uint16_t address, std::uint8_t data);
    // Reads the answer to a frame sent with the pause before it; true when it is '+'.
    [[nodiscard]] bool receiveAcknowledge();
    int biosPort() const { return static_cast<int>(link()) - 1; }
    // Handshake display.
    void drawWaitPicture();
    void showWaiting();
    int secondsLeft() const { return waitSeconds_ - elapsed_; }

    Context& ctx_;
    ProgrammingUi* ui_;
    std::unique_ptr<SerialPorts> noPorts_;
    std::unique_ptr<PcKeyboard> noKeyboard_;
    SerialPorts* serial_;
    PcKeyboard* keyboard_;
    bool keyboardClaimed_ = false;
    std::optional<int> romVersion_;
    // Handshake state.
    int waitSeconds_ = 0;
    int elapsed_ = 0;
    bool blinkPhase_ = false;
    int statusRow_ = 0;
    int cornerColumns_[2] = {0, 0};
};

}  // namespace talvo
