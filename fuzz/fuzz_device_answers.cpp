// Any bytes as what the keyboard answers: a programming run must end (successfully or with its
// message), never crash, never send after a failed frame. The first byte chooses the keyboard
// type and the link; the rest are the serial answers, or the keystrokes typed over the keyboard
// interface. The same bytes also go to the simulated keyboard as if the PC had sent them.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>

#include "core/context.h"
#include "core/messages.h"
#include "device/simulated_keyboard.h"
#include "keys/definition_text.h"
#include "link/program_keyboard.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/scripted_pc_keyboard.h"
#include "platform/serial_ports.h"

namespace {

using namespace talvo;

class AnswerLine final : public SerialLine {
  public:
    AnswerLine(std::deque<std::uint8_t>& answers, Clock& clock, std::string& sent)
        : answers_(answers), clock_(clock), sent_(sent) {}
    void setModemLines(bool, bool) override {}
    bool send(std::uint8_t b) override {
        sent_ += static_cast<char>(b);
        return true;
    }
    std::optional<std::uint8_t> receive(std::uint32_t timeoutMs) override {
        if (answers_.empty()) {
            clock_.delayMs(timeoutMs);
            return std::nullopt;
        }
        return receiveNow();
    }
    std::optional<std::uint8_t> receiveNow() override {
        if (answers_.empty()) return std::nullopt;
        const std::uint8_t b = answers_.front();
        answers_.pop_front();
        return b;
    }

  private:
    std::deque<std::uint8_t>& answers_;
    Clock& clock_;
    std::string& sent_;
};

std::string def(const char* bracket) {
    return bracketToDefinition(bracket, KeyboardLanguage::usa).value_or("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::uint16_t kTypes[] = {0, 1, 2, 4, 5};
    const std::uint16_t type = kTypes[data[0] % 5];
    const bool keyboardInterface = (data[0] & 0x10) != 0 && type >= 2;
    const bool signature = (data[0] & 0x20) != 0;

    VirtualClock clock;
    std::string out;
    TextConsole console([&](std::string_view s) { out += s; }, false);
    std::deque<std::uint8_t> answers(data + 1, data + size);
    std::string sent;
    ComPorts ports([&](int port, const LineSettings&) -> std::unique_ptr<SerialLine> {
        if (port != 0) return nullptr;
        return std::make_unique<AnswerLine>(answers, clock, sent);
    });
    ScriptedPcKeyboard keyboard(clock);
    if (signature) keyboard.addKeys(100, {0x372A, 0x4E2B, 0x4A2D});
    for (std::size_t i = 1; i + 1 < size; i += 2)
        keyboard.addKey(200 + i, static_cast<std::uint16_t>(data[i] << 8 | data[i + 1]));

    Platform platform;
    platform.clock = &clock;
    platform.console = &console;
    platform.serial = &ports;
    platform.keyboard = &keyboard;
    Context ctx(platform);
    ctx.options.batchMode = true;
    ctx.options.portFromCommandLine = true;
    ctx.options.waitSeconds = 2;
    ctx.options.linkPort = keyboardInterface ? 5 : 1;
    ctx.setup.newSetup();
    ctx.setup.options.keyboardType = keyboardTypeOf(type);
    ctx.setup.keypadMode = type == 4;
    ctx.setup.key(1).lower() = def(type == 0 ? "a" : "[F1]12");
    ctx.setup.key(1).level(KeyLevel::func1) = def("xy");
    ctx.setup.key(2).lower() = def(type == 0 ? "[Delay]" : "b[Delay]");
    ctx.setup.key(18).lower() = def("[Pad 7]");

    int code = 0;
    try {
        programKeyboard(ctx, nullptr);
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    // A run that failed says so; one that did not sent its end frame last.
    const bool endSent = type == 0 || type == 1
                             ? sent.size() >= 7 && sent.substr(sent.size() - 7) == "*??????"
                             : sent.size() >= 4 && sent.substr(sent.size() - 4) == "@\xFF\x0E\xFF";
    if (code == 0 && !keyboardInterface && !endSent) std::abort();
    if (code != 0 && out.find("rror") == std::string::npos) std::abort();

    // The device side: the same bytes as what a PC sent.
    SimOptions options;
    int lines = 0;
    SimulatedKeyboard device(options, [&](std::string_view) { ++lines; });
    for (std::size_t i = 0; i < size; ++i)
        device.receive(data[i]);
    device.endOfInput();
    return 0;
}
