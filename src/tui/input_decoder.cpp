/*
 * Turns the raw bytes of a terminal into queued key, mouse and terminal-reply events. The feed
 * method appends bytes to a buffer and parses from its front; unfinished input stays there until
 * more bytes arrive or expire settles it, and next hands out the events in order. Plain bytes go
 * from parseOne to pushKey or pushChar, and Esc goes to parseEscape, which picks parseSs3,
 * parseCsi or an Alt key. A complete CSI passes through csiSequence to mouseReport,
 * legacyFunctionKey or kittyKey. Shift flags and mouse buttons last across events, so input must
 * be decoded in the order it arrived.
 */
#include "tui/input_decoder.h"

#include <optional>

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/cp437.h"
#include "platform/cp437_case.h"
#include "platform/pc_keyboard.h"
#include "tui/key_codes.h"

namespace talvo::tui {
namespace {

constexpr std::size_t kMaxSequence = 64;  // longer unfinished sequences are dropped as noise

// Numbers of a parameter string "1;5:2;...": fields split by ';', sub-fields by ':'.
struct Params {
    // -1 marks a field or sub-field without digits, which keeps an empty one distinct from a 0
    // that was sent.
    std::vector<std::vector<int>> fields;
    // An absent or empty entry gives the fallback: for "5;;3" get(1, 1) is 1, while get(2, 1) is
    // 3.
    int get(std::size_t i, int fallback = 0, std::size_t sub = 0) const {
        if (i >= fields.size() || sub >= fields[i].size() || fields[i][sub] < 0) return fallback;
        return fields[i][sub];
    }
};

// Starts with one empty field, so fields[0] exists even for an empty string. "1;5:2" becomes {1}
// and {5, 2}; characters other than digits and the two separators are skipped.
Params parseParams(std::string_view s) {
    Params p;
    p.fields.emplace_back();
    p.fields.back().push_back(-1);
    for (char c : s) {
        if (c == ';') {
            p.fields.emplace_back();
            p.fields.back().push_back(-1);
        } else if (c == ':') {
            p.fields.back().push_back(-1);
        } else if (c >= '0' && c <= '9') {
            int& v = p.fields.back().back();
            if (v < 0) v = 0;
            // A value stops growing at eight digits, 99999999 at most, so a long run of digits
            // cannot overflow int.
            if (v < 10000000) v = v * 10 + (c - '0');
        }
    }
    return p;
}

// xterm's modifier parameter (1 + bits) to kMod* bits.
std::uint8_t xtermMods(int param) {
    // 0 and 1 both mean no modifier. 6 leaves bits 5, which is Shift (1) and Ctrl (4).
    if (param < 2) return 0;
    const int bits = param - 1;
    std::uint8_t m = 0;
    if (bits & 1) m |= kModShift;
    if (bits & (2 | 8)) m |= kModAlt;  // Alt or Meta
    if (bits & 4) m |= kModCtrl;
    return m;
}

// The character Shift gives on a US keyboard.
char shiftedAscii(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
    // The two strings pair up by position and must keep the same length. A character that is
    // already shifted, such as '!' or 'A', is not in the first one and comes back unchanged.
    const char* plain = "1234567890-=[];'`\\,./";
    const char* shifted = "!@#$%^&*()_+{}:\"~|<>?";
    for (int i = 0; plain[i] != 0; ++i)
        if (plain[i] == c) return shifted[i];
    return c;
}

}  // namespace

std::uint8_t InputDecoder::eventShift(std::uint8_t mods) const {
    std::uint8_t f = flags_;
    // Outside kitty mode the terminal does not report key releases, so only the lock and Insert
    // states are taken from flags_; Shift, Ctrl and Alt then come from mods alone.
    if (!kitty_)
        f &= static_cast<std::uint8_t>(kShiftScrollLock | kShiftNumLock | kShiftCapsLock |
                                       kShiftInsert);
    // Shift with no recorded side is shown as left Shift; a side that is already recorded stays.
    if ((mods & kModShift) && !(f & (kShiftLeft | kShiftRight))) f |= kShiftLeft;
    if (mods & kModCtrl) f |= kShiftCtrl;
    if (mods & kModAlt) f |= kShiftAlt;
    return f;
}

// Queues one key event with the shift state of this moment, so callers that change the flags must
// do so first. An event marked modifierKey carries flags_ unaltered, because merging in mods could
// show a modifier as held just after its release.
void InputDecoder::pushKey(std::uint16_t code, std::uint8_t mods, bool keypad, KeyAction action,
                           bool modifierKey) {
    InputEvent e;
    e.kind = InputKind::key;
    e.key.code = code;
    e.key.modifiers = mods;
    e.key.keypad = keypad;
    e.key.action = action;
    e.key.modifierKey = modifierKey;
    e.shiftFlags = modifierKey ? flags_ : eventShift(mods);
    e.shiftFlags2 = flags2_;
    // The toggle comes after the event took its shift byte, so Ins itself still shows the old
    // Insert state. Repeats and releases do not toggle it.
    if (code == kbIns && action == KeyAction::press) flags_ ^= kShiftInsert;
    events_.push_back(e);
}

void InputDecoder::pushChar(char32_t ch, std::uint8_t mods) {
    const auto b = cp437::fromUnicode(ch);
    if (!b) return;  // a character code page 437 cannot hold is dropped
    const std::uint16_t code = charKeyCode(*b, mods);
    // Code 0 means no keystroke for this character and these modifiers, so nothing is queued.
    if (code != 0) pushKey(code, mods);
}

// Parses as far as the buffer allows. An invalid start costs one byte and parsing tries again
// behind it; an incomplete one stays in the buffer for the next call.
void InputDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
    buffer_.append(bytes);
    lastFeedMs_ = nowMs;
    std::size_t pos = 0;
    while (pos < buffer_.size()) {
        std::size_t p = pos;
        const Parse r = parseOne(p, false);
        if (r == Parse::incomplete) break;
        pos = r == Parse::invalid ? pos + 1 : p;
    }
    // Erased only after the loop, because pos counts from the start of the buffer while parsing
    // runs.
    buffer_.erase(0, pos);
}

// The time from which expire acts on the waiting bytes, or nothing when none wait. Each feed moves
// it: a last feed at 1000 with a timeout of 50 gives 1050.
std::optional<std::uint64_t> InputDecoder::deadline() const {
    if (buffer_.empty()) return std::nullopt;
    return lastFeedMs_ + escapeTimeoutMs_;
}

// Does nothing before the deadline. After it the rest is parsed as final, so a lone Esc becomes
// the Esc key; what still cannot be read is skipped one byte at a time, and the buffer ends up
// empty.
void InputDecoder::expire(std::uint64_t nowMs) {
    if (buffer_.empty() || nowMs < lastFeedMs_ + escapeTimeoutMs_) return;
    std::size_t pos = 0;
    while (pos < buffer_.size()) {
        std::size_t p = pos;
        const Parse r = parseOne(p, true);
        pos = r == Parse::done ? p : pos + 1;
    }
    buffer_.clear();
}

bool InputDecoder::next(InputEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

// Reads one item at pos and moves pos past it only when the result is done. With final set no more
// bytes are expected, so the answer is done or invalid and not incomplete.
InputDecoder::Parse InputDecoder::parseOne(std::size_t& pos, bool final) {
    const auto b = static_cast<unsigned char>(buffer_[pos]);
    if (b == 0x1B) return parseEscape(pos, final);
    if (b < 0x80) {
        ++pos;
        switch (b) {
            case 0x0D:
                pushKey(kbEnter, 0);
                break;
            // The Enter key sends CR, which leaves a bare LF to stand for Ctrl-Enter.
            case 0x0A:
                pushKey(kbCtrlEnter, kModCtrl);
                break;
            case 0x09:
                pushKey(kbTab, 0);
                break;
            case 0x7F:
            case 0x08:
                pushKey(kbBack, 0);
                break;
            case 0x00:
                pushKey(0x0300, kModCtrl);
                break;
            case 0x1C:
                pushKey(0x2B1C, kModCtrl);
                break;
            case 0x1D:
                pushKey(0x1B1D, kModCtrl);
                break;
            case 0x1E:
                pushKey(0x071E, kModCtrl);
                break;
            case 0x1F:
                pushKey(0x0C1F, kModCtrl);
                break;
            default:
                // Control bytes 0x01 to 0x1A are Ctrl with a letter: 0x03 gives 'a' + 2, Ctrl-C.
                // The cases above took the other control bytes, and 0x1B went to parseEscape.
                if (b < 0x20)
                    pushKey(charKeyCode(static_cast<unsigned char>('a' + b - 1), kModCtrl),
                            kModCtrl);
                else
                    pushChar(b, 0);
        }
        return Parse::done;
    }
    std::size_t p = pos;
    if (const auto cp = cp437::decodeUtf8At(buffer_, p)) {
        pushChar(*cp, 0);
        pos = p;
        return Parse::done;
    }
    // An unfinished UTF-8 sequence at the end waits for its remaining bytes.
    int need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    // The lead byte tells the length: 0xE2 needs 3 bytes, so E2 96 waits for one more. If final is
    // set, or a byte that follows is no continuation byte (10xxxxxx), the lead byte is invalid.
    if (!final && need > 0 && buffer_.size() - pos < static_cast<std::size_t>(need)) {
        bool prefixOk = true;
        for (std::size_t i = pos + 1; i < buffer_.size(); ++i)
            prefixOk = prefixOk && (static_cast<unsigned char>(buffer_[i]) & 0xC0) == 0x80;
        if (prefixOk) return Parse::incomplete;
    }
    return Parse::invalid;
}

InputDecoder::Parse InputDecoder::parseEscape(std::size_t& pos, bool final) {
    const std::size_t n = buffer_.size();
    if (pos + 1 >= n) {
        // Esc may be the key itself or the start of a sequence. Only the passing of time can tell,
        // so it waits until expire sets final.
        if (!final) return Parse::incomplete;
        pushKey(kbEsc, 0);
        ++pos;
        return Parse::done;
    }
    const char c = buffer_[pos + 1];
    if (c == '[' || c == 'O') {
        std::size_t p = pos + 2;
        // Parsed through the copy p, while pos stays at the Esc for the length limit and moves on
        // only when the sequence is done.
        const Parse r = c == '[' ? parseCsi(pos, p, 0) : parseSs3(pos, p, 0);
        if (r == Parse::incomplete && final) {
            // Esc then a plain "[" or "O" typed quickly: Alt with that key.
            if (pos + 2 == n) {
                pushKey(charKeyCode(static_cast<unsigned char>(c), kModAlt), kModAlt);
                pos += 2;
                return Parse::done;
            }
            return Parse::invalid;
        }
        if (r == Parse::done) pos = p;
        return r;
    }
    if (c == 0x1B) {
        // Esc Esc: Alt with an escape sequence (rxvt), or Alt-Esc.
        if (pos + 2 >= n) {
            if (!final) return Parse::incomplete;
            pushKey(kbAltEsc, kModAlt);
            pos += 2;
            return Parse::done;
        }
        const char d = buffer_[pos + 2];
        if (d == '[' || d == 'O') {
            // The inner sequence starts at the second Esc and gets Alt added: Esc Esc [ A is Alt
            // with Up.
            std::size_t p = pos + 3;
            const Parse r =
                d == '[' ? parseCsi(pos + 1, p, kModAlt) : parseSs3(pos + 1, p, kModAlt);
            if (r == Parse::done) pos = p;
            // A sequence still unfinished at the deadline falls through to Alt-Esc, which takes
            // the two Esc bytes and leaves the rest to be parsed by itself.
            if (r != Parse::incomplete || !final) return r;
        }
        pushKey(kbAltEsc, kModAlt);
        pos += 2;
        return Parse::done;
    }
    // Esc as the Alt prefix of one key.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
        std::size_t p = pos + 1;
        if (const auto cp = cp437::decodeUtf8At(buffer_, p)) {
            pushChar(*cp, kModAlt);
            pos = p;
            return Parse::done;
        }
        // Esc and the longest UTF-8 character make 5 bytes, so fewer may still grow into Alt with
        // that character. Otherwise Esc counts as a key of its own, and the bytes behind it are
        // parsed again without it.
        if (!final && n - pos < 5) return Parse::incomplete;
        pushKey(kbEsc, 0);
        ++pos;
        return Parse::done;
    }
    pos += 2;
    switch (u) {
        case 0x0D:
            pushKey(kbAltEnter, kModAlt);
            break;
        case 0x09:
            pushKey(kbAltTab, kModAlt);
            break;
        case 0x7F:
        case 0x08:
            pushKey(kbAltBack, kModAlt);
            break;
        default:
            if (u < 0x20) {
                // Esc 0x01 gets the Alt code of 'a', while the modifiers name both Alt and Ctrl.
                pushKey(charKeyCode(static_cast<unsigned char>('a' + u - 1), kModAlt),
                        kModAlt | kModCtrl);
            } else {
                pushKey(charKeyCode(u, kModAlt), kModAlt);
            }
    }
    return Parse::done;
}

namespace {

// The cursor and function keys that SS3 and CSI sequences both end with.
std::optional<NamedKey> cursorOrFunctionKey(char final) {
    switch (final) {
        case 'A':
            return NamedKey::up;
        case 'B':
            return NamedKey::down;
        case 'C':
            return NamedKey::right;
        case 'D':
            return NamedKey::left;
        case 'H':
            return NamedKey::home;
        case 'F':
            return NamedKey::end;
        case 'E':
            return NamedKey::center;
        case 'P':
            return NamedKey::f1;
        case 'Q':
            return NamedKey::f2;
        case 'R':
            return NamedKey::f3;
        case 'S':
            return NamedKey::f4;
        default:
            return std::nullopt;
    }
}

// rxvt's modified arrows: a to d (with Ctrl after SS3, with Shift after CSI).
std::optional<NamedKey> rxvtArrow(char final) {
    switch (final) {
        case 'a':
            return NamedKey::up;
        case 'b':
            return NamedKey::down;
        case 'c':
            return NamedKey::right;
        case 'd':
            return NamedKey::left;
        default:
            return std::nullopt;
    }
}

}  // namespace

InputDecoder::Parse InputDecoder::parseSs3(std::size_t start, std::size_t& pos,
                                           std::uint8_t extraMods) {
    // SS3 with an optional modifier: "Esc O P", "Esc O 5 P", "Esc O 1 ; 5 P".
    std::size_t p = pos;
    while (p < buffer_.size() && ((buffer_[p] >= '0' && buffer_[p] <= '9') || buffer_[p] == ';'))
        ++p;
    // The final byte has not come yet. The length counts from the Esc, so an endless run of digits
    // stops waiting after kMaxSequence bytes.
    if (p >= buffer_.size()) return p - start > kMaxSequence ? Parse::invalid : Parse::incomplete;
    const std::string_view params(buffer_.data() + pos, p - pos);
    const char f = buffer_[p];
    pos = p + 1;
    const Params ps = parseParams(params);
    // With two fields the modifier is the second, with one field the first: "1;5" and "5" both
    // give 5, Ctrl. No digits give 0, no modifier.
    const int modParam = ps.fields.size() > 1 ? ps.get(1) : ps.get(0);
    const std::uint8_t mods = static_cast<std::uint8_t>(xtermMods(modParam) | extraMods);
    auto named = [&](NamedKey k, bool keypad = false) {
        pushKey(namedKeyCode(k, mods), mods, keypad);
    };
    // The application keypad (Esc O p ... y and the operators).
    auto padDigit = [&](NamedKey k, char digit) {
        // Outside kitty mode nothing reports the Num Lock state, so these keys count as digits
        // there. In kitty mode the tracked state decides.
        if ((flags_ & kShiftNumLock) || !kitty_) {
            // The high byte comes from the cursor key's code and the low byte is the digit, so pad
            // 7 keeps Home's high byte and ends in 0x37.
            pushKey(static_cast<std::uint16_t>((namedKeyCode(k, 0) & 0xFF00) |
                                               static_cast<unsigned char>(digit)),
                    mods, true);
        } else {
            named(k, true);
        }
    };
    if (const auto k = cursorOrFunctionKey(f)) {
        named(*k);
        return Parse::done;
    }
    if (const auto k = rxvtArrow(f)) {
        pushKey(namedKeyCode(*k, kModCtrl), kModCtrl);
        return Parse::done;
    }
    switch (f) {
        case 'M':
            named(NamedKey::padEnter, true);
            break;
        case 'j':
            named(NamedKey::padStar, true);
            break;
        case 'k':
            named(NamedKey::padPlus, true);
            break;
        case 'm':
            named(NamedKey::padMinus, true);
            break;
        case 'o':
            named(NamedKey::padSlash, true);
            break;
        case 'n':
            padDigit(NamedKey::del, '.');
            break;
        case 'p':
            padDigit(NamedKey::ins, '0');
            break;
        case 'q':
            padDigit(NamedKey::end, '1');
            break;
        case 'r':
            padDigit(NamedKey::down, '2');
            break;
        case 's':
            padDigit(NamedKey::pgDn, '3');
            break;
        case 't':
            padDigit(NamedKey::left, '4');
            break;
        case 'u':
            padDigit(NamedKey::center, '5');
            break;
        case 'v':
            padDigit(NamedKey::right, '6');
            break;
        case 'w':
            padDigit(NamedKey::home, '7');
            break;
        case 'x':
            padDigit(NamedKey::up, '8');
            break;
        case 'y':
            padDigit(NamedKey::pgUp, '9');
            break;
        default:
            break;  // unknown: dropped
    }
    return Parse::done;
}

InputDecoder::Parse InputDecoder::parseCsi(std::size_t start, std::size_t& pos,
                                           std::uint8_t extraMods) {
    const std::size_t n = buffer_.size();
    // The Linux console's F1 to F5: Esc [ [ A ... E.
    if (pos < n && buffer_[pos] == '[') {
        if (pos + 1 >= n) return Parse::incomplete;
        const char f = buffer_[pos + 1];
        pos += 2;
        if (f >= 'A' && f <= 'E') {
            // 'A' to 'E' become 0 to 4, which relies on NamedKey starting with F1 to F5 in order.
            pushKey(namedKeyCode(static_cast<NamedKey>(f - 'A'), extraMods), extraMods);
        }
        return Parse::done;
    }
    // X10 mouse: Esc [ M b x y.
    if (pos < n && buffer_[pos] == 'M') {
        // The 'M' and its three bytes must all be present: with pos at 2, n has to be at least 6.
        if (pos + 4 > n) return Parse::incomplete;
        const int b = static_cast<unsigned char>(buffer_[pos + 1]) - 32;
        const int x = static_cast<unsigned char>(buffer_[pos + 2]) - 32;
        const int y = static_cast<unsigned char>(buffer_[pos + 3]) - 32;
        pos += 4;
        // This format names no button on release. Button bits 3 without the wheel bit mean a
        // button went up, and mouseReport then clears them all.
        mouseReport(b, x, y, (b & 3) == 3 && !(b & 64));
        return Parse::done;
    }
    std::size_t p = pos;
    while (p < n) {
        const auto c = static_cast<unsigned char>(buffer_[p]);
        // Bytes 0x20 to 0x3F before this are parameters and stay in the scan; the first byte from
        // 0x40 to 0x7E ends the sequence and names its kind.
        if (c >= 0x40 && c <= 0x7E) break;
        if (c < 0x20 || c > 0x7E) return Parse::invalid;  // not a sequence: noise
        ++p;
    }
    if (p >= n) return p - start > kMaxSequence ? Parse::invalid : Parse::incomplete;
    const std::string_view params(buffer_.data() + pos, p - pos);
    const char final = buffer_[p];
    pos = p + 1;
    // An overlong but finished sequence is consumed without effect, so its bytes do not turn up as
    // keys.
    if (params.size() <= kMaxSequence) csiSequence(params, final, extraMods);
    return Parse::done;
}

// Serves both mouse formats. In b the low two bits are the button, 4 is Shift, 8 Alt, 16 Ctrl, 32
// motion and 64 the wheel, so 20 is the left button with Shift and Ctrl. The event carries the
// buttons held after the report.
void InputDecoder::mouseReport(int b, int x, int y, bool release) {
    InputEvent e;
    e.kind = InputKind::mouse;
    // Reports count from 1; a broken one never gives a position left of or above the screen.
    e.mouse.x = std::clamp(x - 1, 0, 0x7FFF);
    e.mouse.y = std::clamp(y - 1, 0, 0x7FFF);
    std::uint8_t mods = 0;
    if (b & 4) mods |= kModShift;
    if (b & 8) mods |= kModAlt;
    if (b & 16) mods |= kModCtrl;
    e.mouse.modifiers = mods;
    const int button = b & 3;
    const std::uint8_t mask = button == 0   ? kMouseLeft
                              : button == 1 ? kMouseMiddle
                              : button == 2 ? kMouseRight
                                            : 0;
    // The wheel does not touch mouseButtons_: 64 is up, 65 is down, and 66 or 67 leave without an
    // event.
    if (b & 64) {
        if (button > 1) return;  // sideways wheel: nothing
        e.mouse.action = button == 0 ? MouseAction::wheelUp : MouseAction::wheelDown;
    } else if (b & 32) {
        // Motion is tested before release, since 35, motion with no button, arrives from the X10
        // format with release set as well.
        e.mouse.action = MouseAction::move;
    } else if (release) {
        e.mouse.action = MouseAction::release;
        // A named button clears only its own bit; mask 0, the release without a name, clears every
        // button.
        mouseButtons_ = mask ? static_cast<std::uint8_t>(mouseButtons_ & ~mask) : 0;
    } else {
        e.mouse.action = MouseAction::press;
        mouseButtons_ |= mask;
    }
    if ((b & 32) && button == 3) mouseButtons_ = 0;  // motion with no button held
    e.mouse.buttons = mouseButtons_;
    e.shiftFlags = eventShift(mods);
    e.shiftFlags2 = flags2_;
    events_.push_back(e);
}

// Maps the number in sequences such as Esc [ 5 ~ to a key; a number without a case sends nothing.
// The subtractions rely on F1 to F10 being the NamedKey values 0 to 9.
void InputDecoder::legacyFunctionKey(int number, std::uint8_t mods) {
    NamedKey k;
    switch (number) {
        case 1:
        case 7:
            k = NamedKey::home;
            break;
        case 2:
            k = NamedKey::ins;
            break;
        case 3:
            k = NamedKey::del;
            break;
        case 4:
        case 8:
            k = NamedKey::end;
            break;
        case 5:
            k = NamedKey::pgUp;
            break;
        case 6:
            k = NamedKey::pgDn;
            break;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            // 13 - 11 = 2, which is F3.
            k = static_cast<NamedKey>(number - 11);
            break;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            // The numbering skips 16, so the offset grows by one: 17 - 12 = 5, F6.
            k = static_cast<NamedKey>(number - 12);
            break;
        case 23:
            k = NamedKey::f11;
            break;
        case 24:
            k = NamedKey::f12;
            break;
        // rxvt's Shift-F3 to Shift-F10.
        case 25:
        case 26:
            // 25 - 23 = 2, F3. The skipped numbers 27 and 30 raise the offset to 24 and then 25,
            // up to 34 - 25 = 9, F10.
            k = static_cast<NamedKey>(number - 23);
            mods |= kModShift;
            break;
        case 28:
        case 29:
            k = static_cast<NamedKey>(number - 24);
            mods |= kModShift;
            break;
        case 31:
        case 32:
        case 33:
        case 34:
            k = static_cast<NamedKey>(number - 25);
            mods |= kModShift;
            break;
        default:
            return;
    }
    pushKey(namedKeyCode(k, mods), mods);
}

// The kitty modifier value is 1 plus the bits and includes the locks: 129 leaves 128, so Num Lock
// is on and Caps Lock off. A value of 0 holds no state and changes nothing. Scroll Lock is not
// among the bits and keeps its flag.
void InputDecoder::syncKittyLocks(std::uint32_t rawMods) {
    if (rawMods < 1) return;
    const std::uint32_t bits = rawMods - 1;
    flags_ = static_cast<std::uint8_t>((flags_ & ~(kShiftCapsLock | kShiftNumLock)) |
                                       ((bits & 64) ? kShiftCapsLock : 0) |
                                       ((bits & 128) ? kShiftNumLock : 0));
}

// Acts on one complete CSI. Private marks are sorted out first, because their parameters are not
// keys; the rest are keys with the modifiers in the second field.
void InputDecoder::csiSequence(std::string_view params, char final, std::uint8_t extraMods) {
    const bool privateMark = !params.empty() && (params[0] == '?' || params[0] == '<' ||
                                                 params[0] == '>' || params[0] == '=');
    const char mark = privateMark ? params[0] : 0;
    const Params ps = parseParams(privateMark ? params.substr(1) : params);
    if (mark == '<' && (final == 'M' || final == 'm')) {
        // Missing coordinates count as 1, the first cell. A final 'm' marks a release, here with
        // its button named.
        mouseReport(ps.get(0), ps.get(1, 1), ps.get(2, 1), final == 'm');
        return;
    }
    // Answers of the terminal rather than keys: 'u' brings the kitty flags as the value, 'c' only
    // tells that device attributes came, and other replies end here.
    if (mark == '?') {
        InputEvent e;
        if (final == 'u') {
            e.kind = InputKind::kittyFlags;
            e.value = static_cast<std::uint32_t>(ps.get(0));
            events_.push_back(e);
        } else if (final == 'c') {
            e.kind = InputKind::deviceAttributes;
            events_.push_back(e);
        }
        return;
    }
    if (mark != 0) return;
    const int rawMods = ps.get(1, 1);
    // The event type is a sub-field of the modifier: "97;5:3" is key 97 with Ctrl, released.
    // Without it the event counts as a press.
    const int eventType = ps.get(1, 1, 1);
    const KeyAction action = eventType == 2   ? KeyAction::repeat
                             : eventType == 3 ? KeyAction::release
                                              : KeyAction::press;
    std::uint8_t mods = static_cast<std::uint8_t>(xtermMods(rawMods) | extraMods);
    // Comes before the key is handled, because kittyKey reads Caps Lock and Num Lock from flags_.
    if (kitty_) syncKittyLocks(static_cast<std::uint32_t>(rawMods));
    // Leaves ahead of the syncHeld call below; kittyKey makes its own call once it has dealt with
    // lone modifiers.
    if (final == 'u') {
        kittyKey(static_cast<std::uint32_t>(ps.get(0)), mods, action);
        return;
    }
    if (kitty_) syncHeld(action == KeyAction::release ? 0 : mods);
    if (action == KeyAction::release) return;  // releases of the grey and function keys
    auto named = [&](NamedKey k) { pushKey(namedKeyCode(k, mods), mods, false, action); };
    if (const auto k = cursorOrFunctionKey(final)) {
        named(*k);
        return;
    }
    if (const auto k = rxvtArrow(final)) {
        pushKey(namedKeyCode(*k, kModShift), kModShift);
        return;
    }
    switch (final) {
        case 'Z':
            pushKey(kbShiftTab, static_cast<std::uint8_t>(mods | kModShift));
            break;
        case '~':
            if (ps.get(0) == 27) {  // xterm's modifyOtherKeys: 27 ; mods ; char ~
                const std::uint8_t m = static_cast<std::uint8_t>(xtermMods(ps.get(1)) | extraMods);
                // "27;5;9" is Ctrl with character 9, Tab. The third field is a character code like
                // the first one of a 'u' report, so kittyKey can take it.
                kittyKey(static_cast<std::uint32_t>(ps.get(2)), m, KeyAction::press);
            } else {
                legacyFunctionKey(ps.get(0), mods);
            }
            break;
        case '$':
            legacyFunctionKey(ps.get(0), static_cast<std::uint8_t>(mods | kModShift));
            break;
        case '^':
            legacyFunctionKey(ps.get(0), static_cast<std::uint8_t>(mods | kModCtrl));
            break;
        case '@':
            legacyFunctionKey(ps.get(0), static_cast<std::uint8_t>(mods | kModCtrl | kModShift));
            break;
        default:
            break;  // focus reports, cursor reports and the like: nothing
    }
}

void InputDecoder::syncHeld(std::uint8_t mods) {
    // Keep Shift, Ctrl and Alt in step with what a kitty report says is held.
    if (!(mods & kModShift))
        flags_ = static_cast<std::uint8_t>(flags_ & ~(kShiftLeft | kShiftRight));
    else if (!(flags_ & (kShiftLeft | kShiftRight)))
        flags_ |= kShiftLeft;
    // With no Ctrl held, the records of both sides go too. Otherwise a side whose release never
    // arrived would keep kShiftCtrl set at the next lone Ctrl event. Alt below works the same way.
    if (!(mods & kModCtrl)) {
        flags_ = static_cast<std::uint8_t>(flags_ & ~kShiftCtrl);
        flags2_ = static_cast<std::uint8_t>(flags2_ & ~kShift2LeftCtrl);
        rightCtrl_ = 0;
    } else {
        flags_ |= kShiftCtrl;
    }
    if (!(mods & kModAlt)) {
        flags_ = static_cast<std::uint8_t>(flags_ & ~kShiftAlt);
        flags2_ = static_cast<std::uint8_t>(flags2_ & ~kShift2LeftAlt);
        rightAlt_ = 0;
    } else {
        flags_ |= kShiftAlt;
    }
}

// Takes a kitty key code or a character. Lone modifiers and locks come first and return early,
// then named and pad keys, then the remaining functional codes, and last the text keys.
void InputDecoder::kittyKey(std::uint32_t key, std::uint8_t mods, KeyAction action) {
    const bool press = action != KeyAction::release;
    // Lone modifiers and lock keys: the flag bytes change, no keystroke.
    auto modifier = [&](std::uint8_t bit, std::uint8_t bit2) {
        if (press) {
            flags_ |= bit;
            flags2_ |= bit2;
        } else {
            flags_ = static_cast<std::uint8_t>(flags_ & ~bit);
            flags2_ = static_cast<std::uint8_t>(flags2_ & ~bit2);
        }
    };
    switch (key) {
        case 57441:
        case 57447:  // left, right Shift
            // The flags change before pushKey, so the event shows the state after this press or
            // release.
            modifier(key == 57441 ? kShiftLeft : kShiftRight, 0);
            pushKey(0, mods, false, action, true);
            return;
        case 57442:
        case 57448:  // left, right Ctrl
        case 57443:
        case 57449:  // left, right Alt
        {
            const bool ctrl = key == 57442 || key == 57448;
            const bool left = key == 57442 || key == 57443;
            // The left side has its bit in flags2_, while the right side is kept in a member of
            // its own.
            std::uint8_t& right = ctrl ? rightCtrl_ : rightAlt_;
            const std::uint8_t bit2 = ctrl ? kShift2LeftCtrl : kShift2LeftAlt;
            if (left)
                flags2_ = press ? static_cast<std::uint8_t>(flags2_ | bit2)
                                : static_cast<std::uint8_t>(flags2_ & ~bit2);
            else
                right = press ? 1 : 0;
            // Ctrl or Alt counts as held while either side is down: with both Ctrl keys pressed
            // and the left released, rightCtrl_ is still 1 and kShiftCtrl stays set.
            const bool held = (flags2_ & bit2) || right;
            const std::uint8_t bit = ctrl ? kShiftCtrl : kShiftAlt;
            flags_ = held ? static_cast<std::uint8_t>(flags_ | bit)
                          : static_cast<std::uint8_t>(flags_ & ~bit);
            pushKey(0, mods, false, action, true);
            return;
        }
        case 57358:
        case 57359:
        case 57360: {  // Caps, Scroll, Num Lock
            const std::uint8_t state = key == 57358   ? kShiftCapsLock
                                       : key == 57359 ? kShiftScrollLock
                                                      : kShiftNumLock;
            const std::uint8_t down = key == 57358   ? kShift2CapsLockDown
                                      : key == 57359 ? kShift2ScrollLockDown
                                                     : kShift2NumLockDown;
            // Repeats change nothing, and the down bit keeps a second press without a release
            // between from toggling Scroll Lock again.
            if (action == KeyAction::press) {
                // Caps and Num Lock states come with every report; Scroll Lock is counted here.
                if (key == 57359 && !(flags2_ & down)) flags_ ^= state;
                flags2_ |= down;
            } else if (action == KeyAction::release) {
                flags2_ = static_cast<std::uint8_t>(flags2_ & ~down);
            }
            pushKey(0, mods, false, action, true);
            return;
        }
        default:
            break;
    }
    if (key >= 57444 && key <= 57454) {  // Super, Hyper, Meta, level shifts: no PC key
        pushKey(0, mods, false, action, true);
        return;
    }
    // Placed after the lone modifiers have returned, since their branches track the held state by
    // side and this call sets it from mods alone.
    syncHeld(mods);
    auto named = [&](NamedKey k, bool keypad = false) {
        pushKey(namedKeyCode(k, mods), mods, keypad, action);
    };
    const bool numLock = (flags_ & kShiftNumLock) != 0;
    auto padDigit = [&](NamedKey k, char digit) {
        // Num Lock gives digits only without Shift, Ctrl or Alt; pad 7 with Shift is Home with
        // Shift even while Num Lock is on.
        if (numLock && !(mods & (kModShift | kModCtrl | kModAlt))) {
            pushKey(static_cast<std::uint16_t>((namedKeyCode(k, 0) & 0xFF00) |
                                               static_cast<unsigned char>(digit)),
                    mods, true, action);
        } else {
            named(k, true);
        }
    };
    switch (key) {
        case 13:
            named(NamedKey::enter);
            return;
        case 27:
            named(NamedKey::esc);
            return;
        case 9:
            named(NamedKey::tab);
            return;
        case 127:
        case 8:
            named(NamedKey::backspace);
            return;
        // 57399 to 57408 are pad 0 to 9 and 57409 is the point, so padDigit chooses between digit
        // and cursor key.
        case 57399:
            padDigit(NamedKey::ins, '0');
            return;
        case 57400:
            padDigit(NamedKey::end, '1');
            return;
        case 57401:
            padDigit(NamedKey::down, '2');
            return;
        case 57402:
            padDigit(NamedKey::pgDn, '3');
            return;
        case 57403:
            padDigit(NamedKey::left, '4');
            return;
        case 57404:
            padDigit(NamedKey::center, '5');
            return;
        case 57405:
            padDigit(NamedKey::right, '6');
            return;
        case 57406:
            padDigit(NamedKey::home, '7');
            return;
        case 57407:
            padDigit(NamedKey::up, '8');
            return;
        case 57408:
            padDigit(NamedKey::pgUp, '9');
            return;
        case 57409:
            padDigit(NamedKey::del, '.');
            return;
        case 57410:
            named(NamedKey::padSlash, true);
            return;
        case 57411:
            named(NamedKey::padStar, true);
            return;
        case 57412:
            named(NamedKey::padMinus, true);
            return;
        case 57413:
            named(NamedKey::padPlus, true);
            return;
        case 57414:
            named(NamedKey::padEnter, true);
            return;
        // 57417 to 57427 already name the cursor function of a pad key, so Num Lock is not
        // consulted.
        case 57417:
            named(NamedKey::left, true);
            return;
        case 57418:
            named(NamedKey::right, true);
            return;
        case 57419:
            named(NamedKey::up, true);
            return;
        case 57420:
            named(NamedKey::down, true);
            return;
        case 57421:
            named(NamedKey::pgUp, true);
            return;
        case 57422:
            named(NamedKey::pgDn, true);
            return;
        case 57423:
            named(NamedKey::home, true);
            return;
        case 57424:
            named(NamedKey::end, true);
            return;
        case 57425:
            named(NamedKey::ins, true);
            return;
        case 57426:
            named(NamedKey::del, true);
            return;
        case 57427:
            named(NamedKey::center, true);
            return;
        default:
            break;
    }
    // Has to follow the switch, because the pad codes 57399 to 57427 lie inside this range too.
    // The event has code 0 and modifierKey set, as for a lone modifier.
    if (key >= 57344 && key <= 63743) {  // other functional keys (F13 up, media, Print, Pause)
        pushKey(0, mods, false, action, true);
        return;
    }
    // Control codes without a case above give no key, and 0x10FFFF is the last Unicode code point.
    if (key < 32 || key > 0x10FFFF) return;
    // A text key: the character follows Shift and Caps Lock as on a US keyboard.
    const bool caps = (flags_ & kShiftCapsLock) != 0;
    char32_t ch = key;
    if (ch < 128) {
        const char c = static_cast<char>(ch);
        const bool letter = c >= 'a' && c <= 'z';
        const bool shifted = (mods & kModShift) != 0;
        // For a letter Shift and Caps Lock cancel out, so both together give 'a'. Other keys
        // follow Shift alone: '1' with Shift is '!' whatever Caps Lock says.
        if (letter ? (shifted != caps) : shifted) ch = static_cast<unsigned char>(shiftedAscii(c));
    } else if ((mods & kModShift) != caps) {
        // Upper case is found by way of code page 437; a character the page lacks stays as it is
        // and is dropped just below.
        if (const auto b = cp437::fromUnicode(ch)) ch = cp437::toUnicode(cp437::upCase(*b));
    }
    const auto b = cp437::fromUnicode(ch);
    if (!b) return;
    const std::uint16_t code = charKeyCode(*b, mods);
    // The action goes along, so repeats and releases of text keys are queued as well as presses.
    if (code != 0) pushKey(code, mods, false, action);
}

}  // namespace talvo::tui
