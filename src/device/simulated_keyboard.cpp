/*
 * Plays a programmable keyboard with two inputs: serial bytes through receive, and typematic
 * commands that carry one hex digit each while in program mode. Both store into the same memory
 * and advance the same frame counter, by which the options pick the frame to fail. Serial answers
 * are returned directly; echoes and corner keys go into a queue of timed keys that the PC side
 * reads. An end frame finishes the last unit or starts the silence before the next, and both
 * inputs call swapping first because that call also performs the change of unit.
 */
#include "device/simulated_keyboard.h"

#include <cstdio>

#include "platform/key_words.h"

namespace talvo {
namespace {

constexpr std::uint16_t kEndAddress = 0x7FF;
constexpr std::size_t kReducedOptionSlot = 8;
constexpr char kHex[] = "0123456789abcdef";

std::string format(const char* fmt, unsigned a, unsigned b = 0, unsigned c = 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

}  // namespace

SimulatedKeyboard::SimulatedKeyboard(SimOptions options, Transcript transcript)
    : options_(std::move(options)), transcript_(std::move(transcript)) {}

void SimulatedKeyboard::line(const std::string& text) {
    if (transcript_) transcript_(text);
}

// Unreadable bytes gather until a frame or version request starts or the input ends, so a run of
// them makes one BAD line, placed before whatever follows.
void SimulatedKeyboard::flushBad() {
    if (bad_.empty()) return;
    std::string text = "BAD";
    for (std::uint8_t b : bad_)
        text += format(" %02X", b);
    bad_.clear();
    line(text);
}

// The frame is already stored by now, so a withheld or negative answer does not undo it. The count
// is at least 1 here, so an option left at 0 matches nothing; fail wins when it names the same
// frame as nak.
std::string SimulatedKeyboard::answerFrame() {
    ++frames_;
    if (frames_ == options_.fail) return {};
    return frames_ == options_.nak ? "-" : "+";
}

void SimulatedKeyboard::keyFrame() {
    std::uint8_t v[3];
    // Digits run from '0' to '?', 0 to 15, so subtracting '0' is enough: "1?" becomes 1F. Index 0
    // holds the '*', hence the offsets 1 and 2.
    for (int i = 0; i < 3; ++i) {
        const auto hi = static_cast<unsigned>(pending_[static_cast<std::size_t>(1 + 2 * i)] - '0');
        const auto lo = static_cast<unsigned>(pending_[static_cast<std::size_t>(2 + 2 * i)] - '0');
        v[i] = static_cast<std::uint8_t>((hi << 4) | lo);
    }
    line(format("KEY %02X %02X %02X", v[0], v[1], v[2]));
    held_.slots[v[0]] = {v[1], v[2]};
    if (v[0] == 0xFF && v[1] == 0xFF && v[2] == 0xFF) {
        // The reduced-macro image holds its option flags in word 8, a slot no key of a keyboard
        // without macros has.
        held_.model =
            runSlots_[kReducedOptionSlot] ? FirmwareModel::reducedMacros : FirmwareModel::noMacros;
        runSlots_.reset();
        endFrame();
        return;
    }
    runSlots_.set(v[0]);
}

void SimulatedKeyboard::memoryFrame(std::uint16_t address, std::uint8_t data) {
    line(format("MEM %03X %02X", address, data));
    // The typematic path can carry addresses up to FFF; the mask keeps the index at 7FF or below.
    held_.bytes[address & kEndAddress] = data;
    if (address == kEndAddress && data == 0xFF) {
        held_.model = FirmwareModel::full;
        endFrame();
    }
}

void SimulatedKeyboard::endFrame() {
    if (unit_ >= options_.units) {
        finished_ = true;
        return;
    }
    // Without a clock the silence has no length, and the next call to swapping brings in the next
    // unit.
    swapFrom_ = clock_ ? clock_->nowMs() : 0;
}

// No timer runs: the unit changes on the first call after the silence, and that call already
// returns false, so its byte or command reaches the new unit.
bool SimulatedKeyboard::swapping() {
    if (!swapFrom_) return false;
    if (clock_ && clock_->nowMs() < *swapFrom_ + options_.swapMs) return true;
    // The next unit: nothing of the last one stays.
    ++unit_;
    swapFrom_.reset();
    pending_.clear();
    bad_.clear();
    held_ = {};
    runSlots_.reset();
    // Counting restarts, so fail=2 hits the second frame of each unit.
    frames_ = 0;
    programModeFrom_.reset();
    asked_ = false;
    values_.clear();
    keys_.clear();
    return false;
}

std::string SimulatedKeyboard::receive(std::uint8_t byte) {
    if (swapping()) return {};  // unplugged: nothing hears the byte
    if (pending_.empty()) {
        if (byte == '*' || byte == '@') {
            flushBad();
            pending_.push_back(static_cast<char>(byte));
            return {};
        }
        // Recognised only between frames; inside an '@' frame the same byte is data. Version 1
        // answers A5, and without a version the request is written to the transcript but gets no
        // answer.
        if (byte == 'V') {
            flushBad();
            line("VER");
            if (!options_.version) return {};
            return std::string(1, static_cast<char>(0xA4 + *options_.version));
        }
        bad_.push_back(byte);
        return {};
    }
    if (pending_[0] == '*') {
        if (byte < '0' || byte > '?') {
            // Not a digit: the frame so far is garbage, and this byte starts afresh.
            for (char c : pending_)
                bad_.push_back(static_cast<std::uint8_t>(c));
            pending_.clear();
            // Recurses once at most, since pending_ is now empty; a '*' here thus starts a new
            // frame instead of being lost.
            return receive(byte);
        }
        pending_.push_back(static_cast<char>(byte));
        if (pending_.size() < 7) return {};
        keyFrame();
        pending_.clear();
        return answerFrame();
    }
    // A memory frame is '@', low address, doubled high address, data. Any byte is taken until all
    // four are there, so a '*' among them starts nothing.
    pending_.push_back(static_cast<char>(byte));
    if (pending_.size() < 4) return {};
    const auto low = static_cast<std::uint8_t>(pending_[1]);
    const auto high = static_cast<std::uint8_t>(pending_[2]);
    const auto data = static_cast<std::uint8_t>(pending_[3]);
    // For example, FF then 0E gives address 7FF, as 0E halves to 7; an odd value cannot be a
    // doubled one.
    if (high > 14 || (high & 1)) {
        // The address's high byte is sent doubled, 0 to 14: this is no memory frame.
        for (char c : pending_)
            bad_.push_back(static_cast<std::uint8_t>(c));
        pending_.clear();
        return {};
    }
    pending_.clear();
    memoryFrame(static_cast<std::uint16_t>(((high >> 1) << 8) | low), data);
    return answerFrame();
}

void SimulatedKeyboard::endOfInput() {
    for (char c : pending_)
        bad_.push_back(static_cast<std::uint8_t>(c));
    pending_.clear();
    flushBad();
}

void SimulatedKeyboard::type(std::uint64_t atMs, std::string_view chars) {
    for (char c : chars) {
        keys_.push_back({atMs, charKeyCode(static_cast<unsigned char>(c), 0)});
    }
}

void SimulatedKeyboard::programModeWait(bool waiting, std::uint64_t nowMs) {
    if (waiting) {
        // With corners=never asked_ stays false, which is what lets listening dereference
        // cornersMs unchecked.
        if (!options_.cornersMs) return;
        // Pressing the corner keys starts program mode afresh, also for a keyboard that was
        // left in it: a frame begun there is forgotten.
        asked_ = true;
        programModeFrom_.reset();
        values_.clear();
        keys_.clear();
    } else {
        asked_ = false;
        // Once the corner keys' time has come, program mode outlasts the wait; before that, the
        // queued keys are withdrawn too.
        if (programModeFrom_ && nowMs < *programModeFrom_) {
            // The program gave up before the user pressed the corner keys.
            programModeFrom_.reset();
            keys_.clear();
        }
    }
}

// The delay counts from the first wait for a key after the request, not from the request itself,
// and clearing asked_ keeps later waits from queuing the corner keys again.
void SimulatedKeyboard::listening(std::uint64_t nowMs) {
    if (!asked_) return;
    asked_ = false;
    const std::uint64_t at = nowMs + *options_.cornersMs;
    programModeFrom_ = at;
    keys_.push_back({at, 0x372A});  // keypad '*', '+', '-'
    keys_.push_back({at, 0x4E2B});
    keys_.push_back({at, 0x4A2D});
}

void SimulatedKeyboard::typematic(std::uint8_t rate, std::uint8_t delay, std::uint64_t nowMs) {
    if (swapping()) return;
    if (!inProgramMode(nowMs)) {
        line(format("TYP %02X %X", rate, delay));
        return;
    }
    // Five digits make a frame: data high, data low, then the address's middle, low and high
    // digits. 4, 1, 2, 3, 1 stores 41 at address 123 and echoes "41231=".
    values_.push_back(static_cast<std::uint8_t>(rate & 0x0F));
    if (values_.size() < 5) return;
    const auto data = static_cast<std::uint8_t>((values_[0] << 4) | values_[1]);
    const auto address =
        static_cast<std::uint16_t>((values_[4] << 8) | (values_[2] << 4) | values_[3]);
    std::string echo;
    for (std::uint8_t v : values_)
        echo += kHex[v];
    values_.clear();
    memoryFrame(address, data);
    ++frames_;
    // Done before the fail check, so an end frame leaves program mode even when its echo is
    // withheld.
    if (address == kEndAddress && data == 0xFF) programModeFrom_.reset();  // back to normal
    if (frames_ == options_.fail) return;
    // Either way the first digit changes to another valid one, so the echo keeps its length.
    if (frames_ == options_.badEcho) echo[0] = echo[0] == '0' ? '1' : '0';
    echo += frames_ == options_.nak ? '-' : '=';
    type(nowMs, echo);
}

// The words' times are offsets, made absolute here by adding the current time.
void SimulatedKeyboard::typeWords(const std::vector<TimedKeystroke>& words, std::uint64_t nowMs) {
    for (const TimedKeystroke& w : words)
        keys_.push_back({nowMs + w.atMs, w.word});
}

std::optional<std::uint64_t> SimulatedKeyboard::nextKeyAt() const {
    if (keys_.empty()) return std::nullopt;
    return keys_.front().atMs;
}

bool SimulatedKeyboard::keyReady(std::uint64_t nowMs) const {
    // Only the front is looked at, so keys come out in the order they were queued, and one behind
    // a later-timed key waits for it.
    return !keys_.empty() && keys_.front().atMs <= nowMs;
}

// Does not check the time: callers ask keyReady first, as SimPcKeyboard::readKey does. An empty
// queue gives 0.
std::uint16_t SimulatedKeyboard::takeKey() {
    if (keys_.empty()) return 0;
    const std::uint16_t w = keys_.front().word;
    keys_.pop_front();
    return w;
}

}  // namespace talvo
