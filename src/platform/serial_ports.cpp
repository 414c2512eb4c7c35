#include "platform/serial_ports.h"

namespace talvo {
namespace {

constexpr std::uint16_t kBaseAddresses[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr std::uint8_t kIdleStatus = kLineHoldingEmpty | kLineShifterEmpty;

std::uint16_t statusWord(std::uint8_t line, std::uint8_t low) {
    return static_cast<std::uint16_t>((line << 8) | low);
}

}  // namespace

LineSettings decodeSerialParameters(std::uint8_t parameters) {
    static constexpr int kBaud[8] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};
    LineSettings s;
    s.baud = kBaud[(parameters >> 5) & 7];
    s.parity = (parameters & 0x08) == 0 ? 'N' : ((parameters & 0x10) != 0 ? 'E' : 'O');
    s.stopBits = (parameters & 0x04) != 0 ? 2 : 1;
    s.dataBits = 5 + (parameters & 3);
    return s;
}

SerialLine* ComPorts::line(int port) const {
    if (port < 0 || port >= 4) return nullptr;
    return lines_[static_cast<std::size_t>(port)].get();
}

std::uint16_t ComPorts::initialise(int port, std::uint8_t parameters) {
    if (port >= 0 && port < 4 && open_) {
        // The device is opened anew, so that one that vanished and came back works again; the
        // old line is closed first, giving the device its settings back.
        auto& serial = lines_[static_cast<std::size_t>(port)];
        serial.reset();
        serial = open_(port, decodeSerialParameters(parameters));
        // Bytes still queued from a run that ended in the middle would be taken for the
        // answers of this one.
        if (serial) serial->discardInput();
    }
    return status(port);
}

std::uint16_t ComPorts::status(int port) {
    if (!line(port)) return statusWord(kLineStatusNoPort, 0);
    return statusWord(kIdleStatus, 0);
}

std::uint16_t ComPorts::baseAddress(int port) {
    return line(port) ? kBaseAddresses[port] : 0;
}

void ComPorts::writeModemControl(int port, std::uint8_t value) {
    if (SerialLine* serial = line(port)) serial->setModemLines((value & 1) != 0, (value & 2) != 0);
}

std::uint8_t ComPorts::readData(int port) {
    SerialLine* serial = line(port);
    if (!serial) return 0xFF;
    return serial->receiveNow().value_or(0);
}

std::uint16_t ComPorts::sendByte(int port, std::uint8_t byte) {
    SerialLine* serial = line(port);
    if (!serial || !serial->send(byte)) return statusWord(kLineTimeout, byte);
    return statusWord(kIdleStatus, byte);
}

std::uint16_t ComPorts::receiveByte(int port) {
    SerialLine* serial = line(port);
    if (!serial) return statusWord(kLineTimeout, 0);
    const auto b = serial->receive(kReceiveTimeoutMs);
    if (!b) return statusWord(kLineTimeout, 0);
    return statusWord(kIdleStatus, *b);
}

}  // namespace talvo
