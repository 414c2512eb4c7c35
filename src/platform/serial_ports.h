// Serial ports COM1 to COM4 as the BIOS serial services present them (port numbers 0 to 3),
// over serial lines that a backend opens: a termios device or the simulated keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace talvo {

// Line status bits (the high byte of a status word).
inline constexpr std::uint8_t kLineDataReady = 0x01;
inline constexpr std::uint8_t kLineHoldingEmpty = 0x20;
inline constexpr std::uint8_t kLineShifterEmpty = 0x40;
inline constexpr std::uint8_t kLineTimeout = 0x80;
// The line status a port the BIOS does not know reports.
inline constexpr std::uint8_t kLineStatusNoPort = 0x03;
// How long a receive waits for its byte.
inline constexpr std::uint32_t kReceiveTimeoutMs = 1000;

// Line settings from the BIOS initialisation byte (E3h: 9600 baud, no parity, 1 stop bit,
// 8 data bits).
struct LineSettings {
    int baud = 9600;
    int dataBits = 8;
    int stopBits = 1;
    char parity = 'N';  // N, O or E
    bool operator==(const LineSettings&) const = default;
};
LineSettings decodeSerialParameters(std::uint8_t parameters);

// One serial line to a device.
class SerialLine {
  public:
    virtual ~SerialLine() = default;
    // Raises or drops DTR and RTS where the line has them.
    virtual void setModemLines(bool dtr, bool rts) = 0;
    // Sends one byte; false when it cannot go out (the device is gone, or no room in time).
    [[nodiscard]] virtual bool send(std::uint8_t byte) = 0;
    // Waits up to `timeoutMs` for a received byte, sleeping on the line.
    virtual std::optional<std::uint8_t> receive(std::uint32_t timeoutMs) = 0;
    // Takes a received byte that is already there, without waiting.
    virtual std::optional<std::uint8_t> receiveNow() = 0;
    // Drops every received byte not yet taken.
    virtual void discardInput() {
        while (receiveNow()) {
        }
    }
};

class SerialPorts {
  public:
    virtual ~SerialPorts() = default;
    // Service 00h: initialises the port; returns the status word (line status high, modem
    // status low).
    virtual std::uint16_t initialise(int port, std::uint8_t parameters) = 0;
    // Service 03h: the status word.
    virtual std::uint16_t status(int port) = 0;
    // The port's I/O base address from the BIOS data area; 0 when there is no such port.
    virtual std::uint16_t baseAddress(int port) = 0;
    // The modem control register (base + 4): bit 0 DTR, bit 1 RTS.
    virtual void writeModemControl(int port, std::uint8_t value) = 0;
    // The data register (base + 0), read once: drops one received byte.
    virtual std::uint8_t readData(int port) = 0;
    // Service 01h: sends a byte; line status high (bit 7 set on a time-out), the byte low.
    [[nodiscard]] virtual std::uint16_t sendByte(int port, std::uint8_t byte) = 0;
    // Service 02h: receives a byte; line status high (bit 7 set on a time-out), the byte low.
    [[nodiscard]] virtual std::uint16_t receiveByte(int port) = 0;
};

// The four ports over lines that `open` provides at every initialisation of a port (the line
// of the previous one closed first), with nothing waiting on them: what an earlier run left
// unread is dropped. A port without a line is one the BIOS does not know: base address 0, line
// status 03h, every send and receive times out.
class ComPorts final : public SerialPorts {
  public:
    using Opener = std::function<std::unique_ptr<SerialLine>(int port, const LineSettings&)>;
    explicit ComPorts(Opener open) : open_(std::move(open)) {}

    std::uint16_t initialise(int port, std::uint8_t parameters) override;
    std::uint16_t status(int port) override;
    std::uint16_t baseAddress(int port) override;
    void writeModemControl(int port, std::uint8_t value) override;
    std::uint8_t readData(int port) override;
    [[nodiscard]] std::uint16_t sendByte(int port, std::uint8_t byte) override;
    [[nodiscard]] std::uint16_t receiveByte(int port) override;

  private:
    SerialLine* line(int port) const;

    Opener open_;
    std::array<std::unique_ptr<SerialLine>, 4> lines_;
};

}  // namespace talvo
