#include "tui/ansi_terminal.h"

#include <utility>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/locale_code_set.h"
#include "platform/process_signals.h"
#include "platform/terminal_clipboard.h"
#include "platform/terminal_sequences.h"
#include "platform/tmux_option.h"

namespace talvo::tui {
namespace {

using terminal::TerminalUse;
// How long the start waits for the terminal's answer to the queries, and for a terminal asked
// to grow to do it.
constexpr std::uint32_t kAnswerWaitMs = 200;
constexpr std::uint32_t kGrowWaitMs = 300;

}  // namespace

std::vector<std::string> smallScreenNotice(int width, int height, bool insideTmux) {
    std::vector<std::string> sentences = {"TALVO needs an 80 x 25 terminal; this one is " +
                                          std::to_string(width) + " x " + std::to_string(height) +
                                          "."};
    if (insideTmux) {
        sentences.push_back(
            "In tmux its status line takes a row: an 80 x 25 window gives an 80 x 24 pane.");
    }
    sentences.push_back("Make it larger to go on, or press Ctrl-C to leave TALVO.");
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 1;
    std::vector<std::string> lines;
    for (const std::string& text : sentences) {
        // Word by word into lines of the terminal's width; a word longer than that is cut.
        std::string line;
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t space = text.find(' ', i);
            std::string word = text.substr(i, space == std::string::npos ? space : space - i);
            i = space == std::string::npos ? text.size() : space + 1;
            if (!line.empty() && line.size() + 1 + word.size() > w) {
                lines.push_back(line);
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word.substr(0, w);
        }
        lines.push_back(line);
    }
    return lines;
}

AnsiTerminal::AnsiTerminal(Clock& clock, std::unique_ptr<TerminalDevice> device,
                           const Environment& environment, std::uint32_t escapeTimeoutMs)
    : Terminal(escapeTimeoutMs), clock_(clock), device_(std::move(device)) {
    const auto variable = [&](std::string_view name) {
        return environment.get(name).value_or(std::string());
    };
    environment_.term = variable("TERM");
    environment_.colorTerm = variable("COLORTERM");
    environment_.colours = variable("TALVO_COLORS");
    environment_.tmux = !variable("TMUX").empty();
    environment_.screen = !variable("STY").empty();
    clipboardSetting_ = variable("TALVO_CLIPBOARD");
}

AnsiTerminal::~AnsiTerminal() {
    stop();
}

bool AnsiTerminal::start(bool fullScreen) {
    if (started_) return false;
    const TerminalUse use = fullScreen ? TerminalUse::fullScreen : TerminalUse::keyboardOnly;
    if (!device_->take(use, TerminalInput::raw)) return false;
    fullScreen_ = fullScreen;
    if (device_->reportsEvents()) {
        // A console that reports its keys itself is asked nothing: what it takes is known.
        reportsKeyEvents_ = true;
        environment_.eventConsole = true;
        answered_ = true;
        encoder_.setFeatures(terminalFeatures(environment_, {}));
        started_ = true;
        encoder_.invalidate();
        readSize();
        if (fullScreen && tooSmall()) askToGrow();
        return true;
    }
    // The Linux console sends its own application-keypad sequences.
    const bool console = device_->linuxConsole() || environment_.term == "linux";
    decoder_.setLinuxConsole(console);
    decoder_.setCodeSet(localeInputCodeSet());
    // Until the terminal answers, only its colours are known, from the environment.
    TerminalFeatures unanswered;
    const TerminalFeatures told = terminalFeatures(environment_, {});
    unanswered.colours = told.colours;
    unanswered.contrast = told.contrast;
    encoder_.setFeatures(unanswered);
    const bool askVersion = fullScreen && !console && asksVersion(environment_);
    decoder_.setVersionAsked(askVersion);
    writeAll(askVersion ? terminal::kScreenQueries : terminal::kKeyboardQueries);
    started_ = true;
    encoder_.invalidate();
    readSize();
    if (fullScreen) {
        awaitAnswers();
        if (tooSmall()) askToGrow();
    }
    return true;
}

void AnsiTerminal::awaitAnswers() {
    const std::uint64_t end = clock_.nowMs() + kAnswerWaitMs;
    for (std::uint64_t now = clock_.nowMs(); !answered_ && now < end; now = clock_.nowMs())
        poll(static_cast<std::uint32_t>(end - now));
}

void AnsiTerminal::askToGrow() {
    writeAll("\x1b[8;" + std::to_string(std::max(size_.y, kMinHeight)) + ";" +
             std::to_string(std::max(size_.x, kMinWidth)) + "t");
    const std::uint64_t end = clock_.nowMs() + kGrowWaitMs;
    for (std::uint64_t now = clock_.nowMs(); tooSmall() && now < end; now = clock_.nowMs())
        poll(static_cast<std::uint32_t>(end - now));
}

void AnsiTerminal::stop() {
    if (!started_) return;
    started_ = false;
    device_->giveBack();
}

void AnsiTerminal::writeAll(std::string_view bytes) {
    if (!device_->write(bytes)) endByHangUp();
}

void AnsiTerminal::setFeatures(TerminalFeatures features) {
    // A screen sent in other colours is sent again in these.
    if (features.colours != encoder_.features().colours ||
        features.contrast != encoder_.features().contrast)
        encoder_.invalidate();
    encoder_.setFeatures(features);
}

void AnsiTerminal::readSize() {
    if (const std::optional<TerminalSize> s = device_->size()) size_ = {s->columns, s->rows};
}

bool AnsiTerminal::takeNews() {
    bool changed = false;
    const TerminalNews news = device_->news();
    if (news.resized || std::exchange(sizeStale_, false)) {
        const Point before = size_;
        readSize();
        changed = size_ != before;
        if (changed && !suspended_ && fullScreen_) {
            // What the terminal shows may have moved or gone: the next frame sends everything.
            // The application lays its screen out anew and sends it; when its size stays (the
            // notice goes, or the terminal is still too small) it is sent from here.
            encoder_.invalidate();
            notice_ = false;
            if (tooSmall())
                showNotice();
            else if (last_.width() == size_.x && last_.height() == size_.y)
                present(last_, lastCursor_);
        }
    }
    if (news.redraw) {
        encoder_.invalidate();
        notice_ = false;
        if (last_.width() > 0) present(last_, lastCursor_);
    }
    return changed;
}

Point AnsiTerminal::size() {
    if (started_) takeNews();
    return size_;
}

void AnsiTerminal::showNotice() {
    std::string s = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
    const std::vector<std::string> lines = smallScreenNotice(size_.x, size_.y, environment_.tmux);
    for (std::size_t i = 0; i < lines.size() && i < static_cast<std::size_t>(size_.y); ++i) {
        if (i > 0) s += "\r\n";
        s += lines[i];
    }
    writeAll(s);
    notice_ = true;
    encoder_.invalidate();
}

void AnsiTerminal::present(const CellBuffer& cells, const CursorState& cursor) {
    if (!started_ || suspended_ || !fullScreen_) return;
    if (&cells != &last_) {
        last_ = cells;
        lastCursor_ = cursor;
    }
    if (tooSmall()) {
        if (!notice_) showNotice();
        return;
    }
    // A frame laid out for another size is not shown: the application sends the new one.
    if (cells.width() != size_.x || cells.height() != size_.y) return;
    notice_ = false;
    writeAll(encoder_.encode(cells, cursor));
}

bool AnsiTerminal::takeEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputKind::kittyFlags:
            if (!decoder_.kittyMode()) {
                decoder_.setKittyMode(true);
                device_->pushKittyFlags();
            }
            return true;
        case InputKind::terminalVersion:
            if (terminal::takesMetaSendsEscape(decoder_.terminalVersion()))
                device_->setMetaSendsEscape();
            return true;
        case InputKind::deviceAttributes:
            answered_ = true;
            offersClipboard_ = e.clipboardWrites;
            decoder_.setVersionAsked(false);
            setFeatures(terminalFeatures(environment_,
                                         {static_cast<int>(e.value), decoder_.terminalVersion()}));
            return true;
        default:
            break;
    }
    if (fullScreen_ && tooSmall()) {
        // Nothing acts behind the notice; Ctrl-C, the way out it names, ends the program as an
        // interrupt does, the terminal restored on the way.
        if (e.kind == InputKind::key && e.key.code == kbCtrlC && e.key.action != KeyAction::release)
            device_->interrupt();
        return false;
    }
    events_.push_back(e);
    return false;
}

Terminal::Woken AnsiTerminal::waitForInput(std::uint32_t waitMs) {
    switch (device_->wait(waitMs)) {
        case TerminalWait::input:
            if (const std::optional<std::string> bytes = device_->read()) {
                if (!bytes->empty()) decoder_.feed(*bytes, clock_.nowMs());
                if (reportsKeyEvents_) takeReported();
                break;
            }
            [[fallthrough]];  // end of file or EIO: the terminal has gone
        case TerminalWait::hungUp:
            // A hang-up ends the program, as SIGHUP would.
            endByHangUp();
        case TerminalWait::woken:
        case TerminalWait::timeout:
            break;
    }
    return Woken::lookAgain;
}

void AnsiTerminal::takeReported() {
    reported_.clear();
    device_->takeEvents(reported_);
    for (const InputEvent& e : reported_) {
        // The shift flags stand as the console's last key left them.
        if (e.kind == InputKind::key) decoder_.setShiftFlags(e.shiftFlags, e.shiftFlags2);
        (void)takeEvent(e);  // a console sends no answers
    }
}

void AnsiTerminal::copyToClipboard(std::string_view text) {
    if (!started_ || suspended_ || !fullScreen_) return;
    if (!clipboard_) {
        const terminal::ClipboardTerminal t{environment_.term, offersClipboard_, environment_.tmux,
                                            environment_.screen};
        clipboard_ = terminal::writesClipboard(
            terminal::clipboardSetting(clipboardSetting_.empty()
                                           ? std::nullopt
                                           : std::optional<std::string_view>(clipboardSetting_)),
            t, [] { return tmuxServerOption("set-clipboard"); });
    }
    if (!*clipboard_) return;
    std::string utf8;
    for (const char c : text) {
        if (c == '\n')
            utf8 += '\n';
        else
            cp437::appendUtf8(utf8, static_cast<unsigned char>(c));
    }
    writeAll(terminal::clipboardCopy(utf8));
}

void AnsiTerminal::suspend() {
    if (!started_ || suspended_) return;
    suspended_ = true;
    device_->lend();
}

void AnsiTerminal::resume() {
    if (!started_ || !suspended_) return;
    suspended_ = false;
    device_->takeBack();
    sizeStale_ = true;
    encoder_.invalidate();
}

}  // namespace talvo::tui
