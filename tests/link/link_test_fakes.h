// Fakes for the link tests: a serial line with scripted answers, and a programming run wired
// to it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/scripted_pc_keyboard.h"
#include "platform/serial_ports.h"
#include "support/programming_run.h"

namespace talvo::test {

// A serial line: records what is sent; `answer` is asked after every byte for bytes to put
// into the receive buffer. `dieAfter` bytes: the line is gone (sends fail, nothing arrives).
class FakeLine final : public SerialLine {
  public:
    explicit FakeLine(Clock& clock) : clock_(clock) {}

    std::string sent;
    std::deque<std::uint8_t> incoming;
    std::function<std::string(const std::string& sent)> answer;
    long dieAfter = -1;
    bool dtr = false, rts = false;

    void setModemLines(bool d, bool r) override {
        dtr = d;
        rts = r;
    }
    bool send(std::uint8_t byte) override {
        if (dieAfter >= 0 && static_cast<long>(sent.size()) >= dieAfter) return false;
        sent += static_cast<char>(byte);
        if (answer) {
            for (char c : answer(sent))
                incoming.push_back(static_cast<std::uint8_t>(c));
        }
        return true;
    }
    std::optional<std::uint8_t> receive(std::uint32_t timeoutMs) override {
        if (incoming.empty()) {
            clock_.delayMs(timeoutMs);
            return std::nullopt;
        }
        return receiveNow();
    }
    std::optional<std::uint8_t> receiveNow() override {
        if (incoming.empty()) return std::nullopt;
        const std::uint8_t b = incoming.front();
        incoming.pop_front();
        return b;
    }

  private:
    Clock& clock_;
};

// Answers `reply` to every complete frame of `frameLength` bytes.
inline std::function<std::string(const std::string&)> answerFrames(std::size_t frameLength,
                                                                   std::string reply = "+") {
    return [frameLength, reply](const std::string& sent) {
        return sent.size() % frameLength == 0 ? reply : std::string();
    };
}

// A programming run with COM1 on a fake line (the other ports absent) and a scripted PC
// keyboard.
struct LinkContext : ProgrammingRun {
    explicit LinkContext(bool batch = true) : ProgrammingRun(batch), keyboard(t.tp.clock) {
        t.ctx.platform.serial = &ports;
        t.ctx.platform.keyboard = &keyboard;
    }

    FakeLine* line = nullptr;
    ComPorts ports{[this](int port, const LineSettings&) -> std::unique_ptr<SerialLine> {
        if (port != 0) return nullptr;
        auto l = std::make_unique<FakeLine>(t.tp.clock);
        line = l.get();
        return l;
    }};
    ScriptedPcKeyboard keyboard;
};

}  // namespace talvo::test
