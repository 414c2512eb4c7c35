// Fakes for the link tests: a serial line with scripted answers, the interactive program's
// services recording what they are asked, and a context wired to them.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/ui_services.h"
#include "link/programming_ui.h"
#include "platform/scripted_pc_keyboard.h"
#include "platform/serial_ports.h"
#include "support/test_platform.h"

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

class RecordingUiServices final : public UiServices {
  public:
    struct Box {
        std::string text;
        MessageKind kind;
        unsigned buttons;
    };
    std::vector<Box> boxes;
    std::deque<std::uint16_t> answers;  // answers to give, cmdOK when none left

    std::uint16_t messageBox(std::string_view text, MessageKind kind, unsigned buttons) override {
        boxes.push_back({std::string(text), kind, buttons});
        if (answers.empty()) return cmdOK;
        const auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::uint16_t messageBoxRect(const ScreenRect&, std::string_view text, MessageKind kind,
                                 unsigned buttons) override {
        return messageBox(text, kind, buttons);
    }
    std::optional<std::string> fileDialog(const FileDialogRequest&) override {
        return std::nullopt;
    }
};

class RecordingProgrammingUi final : public ProgrammingUi {
  public:
    std::vector<std::string> events;
    std::optional<int> portAnswer;  // nullopt: Cancel

    std::optional<int> choosePort(int preset, bool offerKeyboard) override {
        events.push_back("choosePort " + std::to_string(preset) + (offerKeyboard ? " kbd" : ""));
        return portAnswer;
    }
    void statusMessage(std::string_view text) override {
        events.push_back("status " + std::string(text));
    }
    void markKey(int row, int column) override {
        events.push_back("mark " + std::to_string(row) + "," + std::to_string(column));
    }
    void refreshLayout() override { events.push_back("refresh"); }
    void programModeWaitStarted() override { events.push_back("wait started"); }
    void programModeSecondsLeft(int seconds) override {
        events.push_back("seconds " + std::to_string(seconds));
    }
    void programModeRedraw(bool blink) override {
        events.push_back(blink ? "redraw on" : "redraw off");
    }
    void programModeWaitEnded() override { events.push_back("wait ended"); }

    std::vector<std::string> matching(std::string_view prefix) const {
        std::vector<std::string> r;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) r.push_back(e);
        return r;
    }
};

// A context on the test platform with COM1 on a fake line (the other ports absent) and a
// scripted PC keyboard.
struct LinkContext {
    explicit LinkContext(bool batch = true) : t(batch), keyboard(t.tp.clock) {
        t.ctx.platform.serial = &ports;
        t.ctx.platform.keyboard = &keyboard;
    }
    void makeInteractive() {
        t.ctx.options.batchMode = false;
        t.ctx.ui = &uiServices;
    }
    Context& ctx() { return t.ctx; }
    VirtualClock& clock() { return t.tp.clock; }

    TestContext t;
    FakeLine* line = nullptr;
    ComPorts ports{[this](int port, const LineSettings&) -> std::unique_ptr<SerialLine> {
        if (port != 0) return nullptr;
        auto l = std::make_unique<FakeLine>(t.tp.clock);
        line = l.get();
        return l;
    }};
    ScriptedPcKeyboard keyboard;
    RecordingUiServices uiServices;
    RecordingProgrammingUi programmingUi;
};

}  // namespace talvo::test
