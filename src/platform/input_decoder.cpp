#include "platform/input_decoder.h"

#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/cp437_case.h"
#include "platform/key_codes.h"
#include "platform/kitty_keys.h"
#include "platform/pc_keyboard.h"

namespace talvo {
namespace {

constexpr std::size_t kMaxSequence = 64;  // longer unfinished sequences are dropped as noise
constexpr unsigned char kEscByte = 0x1B;

// Bracketed paste: the text comes between these marks.
constexpr std::string_view kPasteStart = "200";  // the parameter of CSI 200 ~
constexpr std::string_view kPasteEnd = "\x1b[201~";
// The extension number of a device-attributes answer that offers OSC 52 copies.
constexpr std::string_view kClipboardExtension = "52";

InputDecoder::Params parseParams(std::string_view s) {
    InputDecoder::Params p;
    for (auto& field : p.value)
        std::fill(std::begin(field), std::end(field), -1);
    std::size_t field = 0, sub = 0;
    for (char c : s) {
        if (c == ';') {
            if (field + 1 < InputDecoder::Params::kFields) p.count = ++field + 1;
            sub = 0;
        } else if (c == ':') {
            if (sub + 1 < InputDecoder::Params::kSubs) ++sub;
        } else if (c >= '0' && c <= '9') {
            int& v = p.value[field][sub];
            if (v < 0) v = 0;
            if (v < 10000000) v = v * 10 + (c - '0');
        }
    }
    return p;
}

// The cursor and function keys that CSI and SS3 sequences end with.
struct FinalKey {
    char final;
    NamedKey key;
};
constexpr FinalKey kFinalKeys[] = {
    {'A', NamedKey::up},   {'B', NamedKey::down}, {'C', NamedKey::right},  {'D', NamedKey::left},
    {'H', NamedKey::home}, {'F', NamedKey::end},  {'E', NamedKey::center}, {'G', NamedKey::center},
    {'P', NamedKey::f1},   {'Q', NamedKey::f2},   {'R', NamedKey::f3},     {'S', NamedKey::f4},
};
// rxvt's modified arrows: a to d (with Ctrl after SS3, with Shift after CSI).
constexpr FinalKey kRxvtArrows[] = {
    {'a', NamedKey::up}, {'b', NamedKey::down}, {'c', NamedKey::right}, {'d', NamedKey::left}};

template <std::size_t N>
const FinalKey* findFinal(const FinalKey (&table)[N], char final) {
    for (const FinalKey& k : table)
        if (k.final == final) return &k;
    return nullptr;
}

// The VT220 keys "CSI n ~" (also with $ ^ @ for Shift, Ctrl, both in rxvt). 25 to 34 are
// Shift with F3 to F10 in rxvt and on the Linux console.
struct TildeKey {
    int number;
    NamedKey key;
    std::uint8_t mods;
};
constexpr TildeKey kTildeKeys[] = {
    {1, NamedKey::home, 0},         {2, NamedKey::ins, 0},         {3, NamedKey::del, 0},
    {4, NamedKey::end, 0},          {5, NamedKey::pgUp, 0},        {6, NamedKey::pgDn, 0},
    {7, NamedKey::home, 0},         {8, NamedKey::end, 0},         {11, NamedKey::f1, 0},
    {12, NamedKey::f2, 0},          {13, NamedKey::f3, 0},         {14, NamedKey::f4, 0},
    {15, NamedKey::f5, 0},          {17, NamedKey::f6, 0},         {18, NamedKey::f7, 0},
    {19, NamedKey::f8, 0},          {20, NamedKey::f9, 0},         {21, NamedKey::f10, 0},
    {23, NamedKey::f11, 0},         {24, NamedKey::f12, 0},        {25, NamedKey::f3, kModShift},
    {26, NamedKey::f4, kModShift},  {28, NamedKey::f5, kModShift}, {29, NamedKey::f6, kModShift},
    {31, NamedKey::f7, kModShift},  {32, NamedKey::f8, kModShift}, {33, NamedKey::f9, kModShift},
    {34, NamedKey::f10, kModShift},
};
// xterm's modifyOtherKeys report: CSI 27 ; mods ; char ~.
constexpr int kModifyOtherKeys = 27;

// The Linux console's F1 to F5: Esc [ [ A to E.
constexpr char kConsoleFunctionFirst = 'A';
constexpr char kConsoleFunctionLast = 'E';

// Keys with C0 control characters of their own; the other control characters are Ctrl with
// the key named here.
struct ControlKey {
    unsigned char byte;
    NamedKey key;
    std::uint8_t mods;
};
constexpr ControlKey kControlKeys[] = {
    {0x0D, NamedKey::enter, 0},     {0x0A, NamedKey::enter, kModCtrl}, {0x09, NamedKey::tab, 0},
    {0x08, NamedKey::backspace, 0}, {0x7F, NamedKey::backspace, 0},
};
struct ControlChar {
    unsigned char byte;
    char key;
};
constexpr ControlChar kControlChars[] = {
    {0x00, '2'}, {0x1C, '\\'}, {0x1D, ']'}, {0x1E, '6'}, {0x1F, '-'}};

// The key a control character is Ctrl with, as a named key or a character.
struct ControlMeaning {
    const ControlKey* named = nullptr;
    char key = 0;
};
ControlMeaning controlMeaning(unsigned char b) {
    ControlMeaning m;
    for (const ControlKey& k : kControlKeys)
        if (k.byte == b) m.named = &k;
    if (m.named) return m;
    for (const ControlChar& c : kControlChars)
        if (c.byte == b) m.key = c.key;
    if (m.key == 0 && b >= 0x01 && b <= 0x1A) m.key = static_cast<char>('a' + b - 1);
    return m;
}

// The kitty protocol's modifier keys, as bits of the held set.
constexpr std::uint8_t kHeldLeftShift = 0x01;
constexpr std::uint8_t kHeldRightShift = 0x02;
constexpr std::uint8_t kHeldLeftCtrl = 0x04;
constexpr std::uint8_t kHeldRightCtrl = 0x08;
constexpr std::uint8_t kHeldLeftAlt = 0x10;
constexpr std::uint8_t kHeldRightAlt = 0x20;
// Ctrl or Alt that a report says is held, with no press of either key seen.
constexpr std::uint8_t kHeldSomeCtrl = 0x40;
constexpr std::uint8_t kHeldSomeAlt = 0x80;
constexpr std::uint8_t kHeldShift = kHeldLeftShift | kHeldRightShift;
constexpr std::uint8_t kHeldCtrl = kHeldLeftCtrl | kHeldRightCtrl | kHeldSomeCtrl;
constexpr std::uint8_t kHeldAlt = kHeldLeftAlt | kHeldRightAlt | kHeldSomeAlt;

struct KittyModifier {
    std::uint32_t number;
    std::uint8_t held;
};
constexpr KittyModifier kKittyModifiers[] = {
    {kitty::kLeftShift, kHeldLeftShift},     {kitty::kRightShift, kHeldRightShift},
    {kitty::kLeftControl, kHeldLeftCtrl},    {kitty::kRightControl, kHeldRightCtrl},
    {kitty::kLeftAlt, kHeldLeftAlt},         {kitty::kRightAlt, kHeldRightAlt},
    {kitty::kIsoLevel3Shift, kHeldRightAlt},
};

struct KittyLock {
    std::uint32_t number;
    std::uint8_t state;  // the first flag byte's bit
    std::uint8_t down;   // the second flag byte's bit
};
constexpr KittyLock kKittyLocks[] = {
    {kitty::kCapsLock, kShiftCapsLock, kShift2CapsLockDown},
    {kitty::kScrollLock, kShiftScrollLock, kShift2ScrollLockDown},
    {kitty::kNumLock, kShiftNumLock, kShift2NumLockDown},
};

// Enter, Esc, Tab and Backspace as the kitty protocol numbers them.
struct KittyNamed {
    std::uint32_t number;
    NamedKey key;
};
constexpr KittyNamed kKittyNamed[] = {
    {kitty::kEnter, NamedKey::enter},
    {kitty::kEscape, NamedKey::esc},
    {kitty::kTab, NamedKey::tab},
    {kitty::kBackspace, NamedKey::backspace},
    {kitty::kBackspaceCtrlH, NamedKey::backspace},
};

constexpr std::uint8_t kHeldFlags = kShiftLeft | kShiftRight | kShiftCtrl | kShiftAlt;
constexpr std::uint8_t kLockFlags =
    kShiftScrollLock | kShiftNumLock | kShiftCapsLock | kShiftInsert;

KeyAction eventAction(int eventType) {
    switch (eventType) {
        case 2:
            return KeyAction::repeat;
        case 3:
            return KeyAction::release;
        default:
            return KeyAction::press;
    }
}

bool isFinalByte(unsigned char c) {
    return c >= 0x40 && c <= 0x7E;
}

}  // namespace

// ---- events

std::uint8_t InputDecoder::eventShift(std::uint8_t mods) const {
    std::uint8_t f = flags_;
    if (!kitty_) f &= kLockFlags;  // only the kitty protocol reports the modifier keys
    if ((mods & kModShift) && !(f & (kShiftLeft | kShiftRight))) f |= kShiftLeft;
    if (mods & kModCtrl) f |= kShiftCtrl;
    if (mods & kModAlt) f |= kShiftAlt;
    return f;
}

void InputDecoder::pushKey(std::uint16_t code, std::uint8_t mods, KeyPlace place,
                           KeyAction action) {
    const bool modifierKey = place == KeyPlace::modifier;
    InputEvent e;
    e.kind = InputKind::key;
    e.key.code = code;
    e.key.modifiers = mods;
    e.key.keypad = place == KeyPlace::keypad;
    e.key.action = action;
    e.key.modifierKey = modifierKey;
    e.shiftFlags = modifierKey ? flags_ : eventShift(mods);
    e.shiftFlags2 = flags2_;
    if (code == kbIns && action == KeyAction::press) flags_ ^= kShiftInsert;
    events_.push_back(e);
}

void InputDecoder::pushNamed(NamedKey key, std::uint8_t mods, KeyAction action) {
    pushKey(namedKeyCode(key, mods), mods,
            key == NamedKey::center ? KeyPlace::keypad : KeyPlace::main, action);
}

void InputDecoder::pushKeypad(const PadKey& key, std::uint8_t mods, bool numLock,
                              KeyAction action) {
    pushKey(keypadKeyCode(key, mods, numLock), mods, KeyPlace::keypad, action);
}

void InputDecoder::pushChar(char32_t ch, std::uint8_t mods, KeyAction action) {
    const auto b = cp437::fromUnicode(ch);
    if (!b) return;  // a character code page 437 cannot hold is dropped
    const std::uint16_t code = charKeyCode(*b, mods);
    if (code != 0) pushKey(code, mods, KeyPlace::main, action);
}

// ---- the byte stream

void InputDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
    // Bytes after a pause in a paste whose end mark never came are keys: the paste ends first,
    // also where nobody looked at the pause's end.
    if (pasting_) expire(nowMs);
    buffer_.append(bytes);
    lastFeedMs_ = nowMs;
    std::size_t pos = 0;
    while (pos < buffer_.size()) {
        if (pasting_) {
            if (!takePaste(pos)) break;
            continue;
        }
        std::size_t p = pos;
        const Parse r = parseOne(p, false);
        if (r == Parse::incomplete) break;
        pos = r == Parse::invalid ? pos + 1 : p;
    }
    buffer_.erase(0, pos);
}

std::optional<std::uint64_t> InputDecoder::deadline() const {
    if (pasting_) return lastFeedMs_ + kPastePauseMs;
    if (buffer_.empty()) return std::nullopt;
    return lastFeedMs_ + escapeTimeoutMs_;
}

void InputDecoder::expire(std::uint64_t nowMs) {
    if (pasting_) {
        // The end mark has not come by the first pause: what came is the paste.
        if (nowMs < lastFeedMs_ + kPastePauseMs) return;
        appendPaste(buffer_);
        buffer_.clear();
        endPaste();
        return;
    }
    if (buffer_.empty() || nowMs < lastFeedMs_ + escapeTimeoutMs_) return;
    std::size_t pos = 0;
    while (pos < buffer_.size()) {
        if (pasting_) {
            // A paste begun by what was held back: the rest is its text so far.
            appendPaste(std::string_view(buffer_).substr(pos));
            break;
        }
        std::size_t p = pos;
        const Parse r = parseOne(p, true);
        pos = r == Parse::done ? p : pos + 1;
    }
    buffer_.clear();
}

bool InputDecoder::takePaste(std::size_t& pos) {
    const std::string_view rest = std::string_view(buffer_).substr(pos);
    const std::size_t end = rest.find(kPasteEnd);
    if (end != std::string_view::npos) {
        appendPaste(rest.substr(0, end));
        pos += end + kPasteEnd.size();
        endPaste();
        return true;
    }
    // What may be the start of the end mark waits for the next bytes.
    std::size_t keep = std::min(rest.size(), kPasteEnd.size() - 1);
    while (keep > 0 && !kPasteEnd.starts_with(rest.substr(rest.size() - keep)))
        --keep;
    appendPaste(rest.substr(0, rest.size() - keep));
    pos = buffer_.size() - keep;
    return false;
}

void InputDecoder::appendPaste(std::string_view bytes) {
    if (pasteTooLong_) return;
    if (paste_.size() + bytes.size() > kMaxPaste) {
        pasteTooLong_ = true;
        std::string().swap(paste_);
        return;
    }
    paste_.append(bytes);
}

void InputDecoder::endPaste() {
    InputEvent e;
    e.kind = InputKind::paste;
    e.pasteTooLong = pasteTooLong_;
    // In UTF-8 read as a text file is: UTF-8 where the bytes are, else code page 437. In another
    // code set its characters, those code page 437 holds.
    if (!pasteTooLong_ && codeSet_.utf8) {
        e.text = cp437::decodeTextFile(paste_);
    } else if (!pasteTooLong_) {
        for (const char c : paste_) {
            const auto b = static_cast<unsigned char>(c);
            const char32_t ch = codeSet_.character(b);
            if (b < 0x80)
                e.text += c;
            else if (const auto cp = ch != 0 ? cp437::fromUnicode(ch) : std::nullopt)
                e.text += static_cast<char>(*cp);
        }
    }
    e.shiftFlags = eventShift(0);
    e.shiftFlags2 = flags2_;
    events_.push_back(std::move(e));
    std::string().swap(paste_);
    pasting_ = false;
    pasteTooLong_ = false;
}

bool InputDecoder::next(InputEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

InputDecoder::Parse InputDecoder::parseOne(std::size_t& pos, bool final) {
    if (static_cast<unsigned char>(buffer_[pos]) == kEscByte) return parseEscape(pos, final);
    return parseText(pos, final);
}

// C0 controls, ASCII and UTF-8 characters, and Alt as the eighth bit.
InputDecoder::Parse InputDecoder::parseText(std::size_t& pos, bool final) {
    const auto b = static_cast<unsigned char>(buffer_[pos]);
    if (b < 0x20 || b == 0x7F) {
        ++pos;
        const ControlMeaning m = controlMeaning(b);
        if (m.named)
            pushNamed(m.named->key, m.named->mods);
        else if (m.key != 0)
            pushKey(charKeyCode(static_cast<unsigned char>(m.key), kModCtrl), kModCtrl);
        return Parse::done;
    }
    if (b < 0x80) {
        ++pos;
        pushChar(b, 0);
        return Parse::done;
    }
    if (!codeSet_.utf8) {
        // A character of the locale's code set, never Alt.
        ++pos;
        if (const char32_t ch = codeSet_.character(b)) pushChar(ch, 0);
        return Parse::done;
    }
    std::size_t p = pos;
    if (const auto cp = cp437::decodeUtf8At(buffer_, p)) {
        pushChar(*cp, 0);
        pos = p;
        return Parse::done;
    }
    // An unfinished UTF-8 sequence at the end waits for its remaining bytes (C0h, C1h and F5h
    // up can start none).
    const std::size_t need = b > 0xF4 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (!final && need > 0 && buffer_.size() - pos < need) {
        bool prefixOk = true;
        for (std::size_t i = pos + 1; i < buffer_.size(); ++i)
            prefixOk = prefixOk && (static_cast<unsigned char>(buffer_[i]) & 0xC0) == 0x80;
        if (prefixOk) return Parse::incomplete;
    }
    // Not UTF-8: a terminal that sends Alt by setting the eighth bit (xterm and mlterm without
    // their meta-sends-escape). Valid UTF-8 stays a character, so only such bytes are read this
    // way.
    ++pos;
    pushAltKey(static_cast<unsigned char>(b & 0x7F));
    return Parse::done;
}

// Esc alone, Esc Esc, Esc as the Alt prefix of one key, and the starts of CSI and SS3.
InputDecoder::Parse InputDecoder::parseEscape(std::size_t& pos, bool final) {
    const std::size_t n = buffer_.size();
    if (pos + 1 >= n) {
        if (!final) return Parse::incomplete;
        pushNamed(NamedKey::esc, 0);
        ++pos;
        return Parse::done;
    }
    const char c = buffer_[pos + 1];
    if (c == '[' || c == 'O') {
        std::size_t p = pos + 2;
        const Parse r = c == '[' ? parseCsi(pos, p, 0) : parseSs3(pos, p, 0);
        if (r == Parse::incomplete && final) {
            // Esc then a plain "[" or "O" typed quickly: Alt with that key.
            if (pos + 2 == n) {
                pushChar(static_cast<unsigned char>(c), kModAlt);
                pos += 2;
                return Parse::done;
            }
            return Parse::invalid;
        }
        if (r == Parse::done) pos = p;
        return r;
    }
    if (static_cast<unsigned char>(c) == kEscByte) return parseEscEsc(pos, final);
    if (c == 'P') {
        const Parse r = parseVersionAnswer(pos, final);
        if (r != Parse::invalid) return r;
    }
    return parseAltPrefixed(pos, final);
}

// The answer to XTVERSION, a device control string: "Esc P > | text Esc \". Esc P followed by
// anything else is Alt-P (invalid here); an answer cut short is dropped whole, so that none of
// it reads as keys.
InputDecoder::Parse InputDecoder::parseVersionAnswer(std::size_t& pos, bool final) {
    const std::size_t n = buffer_.size();
    const std::size_t text = pos + 4;
    const bool prefixSoFar = pos + 2 >= n || (buffer_[pos + 2] == '>' && pos + 3 >= n);
    if (prefixSoFar) return versionAsked_ && !final ? Parse::incomplete : Parse::invalid;
    if (buffer_[pos + 2] != '>' || buffer_[pos + 3] != '|') return Parse::invalid;
    const std::size_t end = buffer_.find("\x1b\\", text);
    if (end == std::string::npos) {
        if (!final && n - pos <= kMaxSequence) return Parse::incomplete;
        pos = n;
        return Parse::done;
    }
    version_ = buffer_.substr(text, end - text);
    InputEvent e;
    e.kind = InputKind::terminalVersion;
    events_.push_back(e);
    pos = end + 2;
    return Parse::done;
}

// Esc, then another Esc. Followed by a whole key sequence it is that key with Alt (rxvt's
// Alt-Right is Esc Esc [ C). Otherwise the first Esc is a press of its own and the second starts
// what comes next: tmux and xterm join quick presses into one read, and GNU screen holds a lone
// Esc back until the next key, so Esc Esc with nothing after it is two Esc presses.
InputDecoder::Parse InputDecoder::parseEscEsc(std::size_t& pos, bool final) {
    const std::size_t n = buffer_.size();
    if (pos + 2 >= n && !final) return Parse::incomplete;
    const char d = pos + 2 < n ? buffer_[pos + 2] : 0;
    if (d == '[' || d == 'O') {
        std::size_t p = pos + 3;
        const std::size_t before = events_.size();
        const Parse r = d == '[' ? parseCsi(pos + 1, p, kModAlt) : parseSs3(pos + 1, p, kModAlt);
        if (r == Parse::incomplete && !final) return r;
        if (r == Parse::done) {
            // A mouse report, an answer or a sequence that names no key takes no Alt: the Esc
            // before it was pressed on its own.
            const bool key = std::any_of(
                events_.begin() + static_cast<std::ptrdiff_t>(before), events_.end(),
                [](const InputEvent& e) { return e.kind == InputKind::key && e.key.code != 0; });
            if (!key) {
                pushNamed(NamedKey::esc, 0);
                std::rotate(events_.begin() + static_cast<std::ptrdiff_t>(before),
                            events_.end() - 1, events_.end());
            }
            pos = p;
            return r;
        }
    }
    pushNamed(NamedKey::esc, 0);
    ++pos;
    return Parse::done;
}

// Alt with the ASCII key `u` (a character or a control character).
void InputDecoder::pushAltKey(unsigned char u) {
    if (u == kEscByte) {
        pushNamed(NamedKey::esc, kModAlt);
    } else if (u < 0x20 || u == 0x7F) {
        const ControlMeaning m = controlMeaning(u);
        if (m.named) {
            pushNamed(m.named->key, static_cast<std::uint8_t>(m.named->mods | kModAlt));
        } else if (m.key != 0) {
            // Alt wins over Ctrl, as on the PC.
            pushKey(charKeyCode(static_cast<unsigned char>(m.key), kModAlt), kModAlt | kModCtrl);
        }
    } else {
        pushChar(u, kModAlt);
    }
}

// Esc and one key: Alt with that key.
InputDecoder::Parse InputDecoder::parseAltPrefixed(std::size_t& pos, bool final) {
    const auto u = static_cast<unsigned char>(buffer_[pos + 1]);
    if (u >= 0x80 && !codeSet_.utf8) {
        pos += 2;
        if (const char32_t ch = codeSet_.character(u)) pushChar(ch, kModAlt);
        return Parse::done;
    }
    if (u >= 0x80) {
        std::size_t p = pos + 1;
        if (const auto cp = cp437::decodeUtf8At(buffer_, p)) {
            pushChar(*cp, kModAlt);
            pos = p;
            return Parse::done;
        }
        if (!final && buffer_.size() - pos < 5) return Parse::incomplete;
        pushNamed(NamedKey::esc, 0);
        ++pos;
        return Parse::done;
    }
    pos += 2;
    pushAltKey(u);
    return Parse::done;
}

// SS3 with an optional modifier: "Esc O P", "Esc O 5 P", "Esc O 1 ; 5 P".
InputDecoder::Parse InputDecoder::parseSs3(std::size_t start, std::size_t& pos,
                                           std::uint8_t extraMods) {
    std::size_t p = pos;
    while (p < buffer_.size() && ((buffer_[p] >= '0' && buffer_[p] <= '9') || buffer_[p] == ';'))
        ++p;
    if (p >= buffer_.size()) return p - start > kMaxSequence ? Parse::invalid : Parse::incomplete;
    const Params ps = parseParams(std::string_view(buffer_.data() + pos, p - pos));
    const char f = buffer_[p];
    pos = p + 1;
    const int modParam = ps.count > 1 ? ps.get(1) : ps.get(0);
    const auto mods = static_cast<std::uint8_t>(modifierBits(modParam) | extraMods);
    if (const PadKey* pad = keypadKeyBySs3(f, linuxConsole_)) {
        // Only the kitty protocol tells the Num Lock state; a terminal in application keypad
        // mode sends these digit sequences with Num Lock on.
        const bool numLock = kitty_ ? (flags_ & kShiftNumLock) != 0 : true;
        pushKeypad(*pad, mods, numLock, KeyAction::press);
    } else if (const FinalKey* k = findFinal(kFinalKeys, f)) {
        pushNamed(k->key, mods);
    } else if (const FinalKey* a = findFinal(kRxvtArrows, f)) {
        pushNamed(a->key, kModCtrl);
    }
    return Parse::done;  // anything else: dropped
}

InputDecoder::Parse InputDecoder::parseX10Mouse(std::size_t& pos) {
    if (pos + 4 > buffer_.size()) return Parse::incomplete;
    const int b = static_cast<unsigned char>(buffer_[pos + 1]) - 32;
    const int x = static_cast<unsigned char>(buffer_[pos + 2]) - 32;
    const int y = static_cast<unsigned char>(buffer_[pos + 3]) - 32;
    pos += 4;
    mouseReport(b, x, y, (b & 3) == 3 && !(b & 64));
    return Parse::done;
}

InputDecoder::Parse InputDecoder::parseCsi(std::size_t start, std::size_t& pos,
                                           std::uint8_t extraMods) {
    const std::size_t n = buffer_.size();
    if (pos < n && buffer_[pos] == '[') {
        if (pos + 1 >= n) return Parse::incomplete;
        const char f = buffer_[pos + 1];
        pos += 2;
        if (f >= kConsoleFunctionFirst && f <= kConsoleFunctionLast)
            pushNamed(functionKey(f - kConsoleFunctionFirst), extraMods);
        return Parse::done;
    }
    if (pos < n && buffer_[pos] == 'M') return parseX10Mouse(pos);
    std::size_t p = pos;
    while (p < n) {
        const auto c = static_cast<unsigned char>(buffer_[p]);
        if (isFinalByte(c)) break;
        if (c < 0x20 || c > 0x7E) return Parse::invalid;  // not a sequence: noise
        ++p;
    }
    if (p >= n) return p - start > kMaxSequence ? Parse::invalid : Parse::incomplete;
    const std::string_view params(buffer_.data() + pos, p - pos);
    const char final = buffer_[p];
    pos = p + 1;
    if (params.size() <= kMaxSequence) csiSequence(params, final, extraMods);
    return Parse::done;
}

std::uint8_t InputDecoder::modifierBits(int param) const {
    if (param < 2) return 0;
    const auto bits = static_cast<std::uint32_t>(param - 1);
    std::uint8_t m = 0;
    if (bits & kitty::kModShift) m |= kModShift;
    // Meta counts as Alt: xterm sends it as 8, the kitty protocol (where 8 is Super) as 32.
    if (bits & (kitty::kModAlt | (kitty_ ? kitty::kModMeta : kitty::kModSuper))) m |= kModAlt;
    if (bits & kitty::kModCtrl) m |= kModCtrl;
    return m;
}

void InputDecoder::csiSequence(std::string_view params, char final, std::uint8_t extraMods) {
    const char first = params.empty() ? 0 : params[0];
    const bool privateMark = first == '?' || first == '<' || first == '>' || first == '=';
    const Params ps = parseParams(privateMark ? params.substr(1) : params);
    if (privateMark) {
        if (first == '<' && (final == 'M' || final == 'm')) {
            mouseReport(ps.get(0), ps.get(1, 1), ps.get(2, 1), final == 'm');
        } else {
            terminalAnswer(first, params.substr(1), final);
        }
        return;
    }
    if (final == '~' && params == kPasteStart) {
        pasting_ = true;
        return;
    }
    const int rawMods = ps.get(1, 1);
    const KeyAction action = eventAction(ps.get(1, 1, 1));
    const auto mods = static_cast<std::uint8_t>(modifierBits(rawMods) | extraMods);
    if (kitty_) syncKittyLocks(rawMods);
    if (final == 'u') {
        kittyKey(ps, mods, action);
        return;
    }
    if (kitty_) syncHeld(action == KeyAction::release ? 0 : mods);
    if (action == KeyAction::release) return;  // releases of the grey and function keys
    legacyKey(ps, final, mods, action);
}

void InputDecoder::terminalAnswer(char mark, std::string_view params, char final) {
    if (mark != '?') return;
    const Params ps = parseParams(params);
    InputEvent e;
    if (final == 'u') {
        e.kind = InputKind::kittyFlags;
        e.value = static_cast<std::uint32_t>(ps.get(0));
        events_.push_back(e);
    } else if (final == 'c') {
        e.kind = InputKind::deviceAttributes;
        e.value = static_cast<std::uint32_t>(ps.get(0));
        // The extensions the terminal offers follow its class, as many as it has.
        std::string_view rest = params.substr(std::min(params.find(';'), params.size()));
        while (!rest.empty()) {
            rest.remove_prefix(1);
            const std::string_view field = rest.substr(0, rest.find(';'));
            e.clipboardWrites = e.clipboardWrites || field == kClipboardExtension;
            rest.remove_prefix(field.size());
        }
        events_.push_back(e);
    }
}

// The cursor, editing and function keys of xterm, VT220, rxvt and the Linux console.
void InputDecoder::legacyKey(const Params& ps, char final, std::uint8_t mods, KeyAction action) {
    if (const FinalKey* k = findFinal(kFinalKeys, final)) {
        pushNamed(k->key, mods, action);
        return;
    }
    if (const FinalKey* a = findFinal(kRxvtArrows, final)) {
        pushNamed(a->key, kModShift);
        return;
    }
    switch (final) {
        case 'Z':
            pushNamed(NamedKey::tab, static_cast<std::uint8_t>(mods | kModShift));
            break;
        case '~':
            if (ps.get(0) == kModifyOtherKeys) {
                const Params key = parseParams(std::to_string(ps.get(2)));
                kittyKey(key, modifierBits(ps.get(1)), KeyAction::press);
            } else {
                tildeKey(ps.get(0), mods, action);
            }
            break;
        case '$':
            tildeKey(ps.get(0), static_cast<std::uint8_t>(mods | kModShift), action);
            break;
        case '^':
            tildeKey(ps.get(0), static_cast<std::uint8_t>(mods | kModCtrl), action);
            break;
        case '@':
            tildeKey(ps.get(0), static_cast<std::uint8_t>(mods | kModCtrl | kModShift), action);
            break;
        default:
            break;  // focus reports, cursor reports and the like: nothing
    }
}

void InputDecoder::tildeKey(int number, std::uint8_t mods, KeyAction action) {
    for (const TildeKey& k : kTildeKeys) {
        if (k.number == number) {
            pushNamed(k.key, static_cast<std::uint8_t>(mods | k.mods), action);
            return;
        }
    }
}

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
    if (b & 64) {
        if (button > 1) return;  // sideways wheel: nothing
        e.mouse.action = button == 0 ? MouseAction::wheelUp : MouseAction::wheelDown;
    } else if (b & 32) {
        e.mouse.action = MouseAction::move;
    } else if (release) {
        e.mouse.action = MouseAction::release;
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

// ---- the kitty keyboard protocol

void InputDecoder::syncKittyLocks(int rawMods) {
    if (rawMods < 1) return;
    const auto bits = static_cast<std::uint32_t>(rawMods - 1);
    flags_ = static_cast<std::uint8_t>((flags_ & ~(kShiftCapsLock | kShiftNumLock)) |
                                       ((bits & kitty::kModCapsLock) ? kShiftCapsLock : 0) |
                                       ((bits & kitty::kModNumLock) ? kShiftNumLock : 0));
}

void InputDecoder::applyHeld() {
    std::uint8_t f = 0;
    if (held_ & kHeldRightShift) f |= kShiftRight;
    if (held_ & kHeldLeftShift) f |= kShiftLeft;
    if (held_ & kHeldCtrl) f |= kShiftCtrl;
    if (held_ & kHeldAlt) f |= kShiftAlt;
    flags_ = static_cast<std::uint8_t>((flags_ & ~kHeldFlags) | f);
    std::uint8_t f2 = 0;
    if (held_ & kHeldLeftCtrl) f2 |= kShift2LeftCtrl;
    if (held_ & kHeldLeftAlt) f2 |= kShift2LeftAlt;
    flags2_ = static_cast<std::uint8_t>((flags2_ & ~(kShift2LeftCtrl | kShift2LeftAlt)) | f2);
}

// Keeps the held modifier keys in step with what a report says is held, for a press or
// release the program did not see (it happened while another window had the focus).
void InputDecoder::syncHeld(std::uint8_t mods) {
    const auto sync = [&](std::uint8_t mod, std::uint8_t both, std::uint8_t guess) {
        if (!(mods & mod))
            held_ = static_cast<std::uint8_t>(held_ & ~both);
        else if (!(held_ & both))
            held_ |= guess;
    };
    sync(kModShift, kHeldShift, kHeldLeftShift);
    sync(kModCtrl, kHeldCtrl, kHeldSomeCtrl);
    sync(kModAlt, kHeldAlt, kHeldSomeAlt);
    applyHeld();
}

// Lone modifier and lock keys change the flag bytes and give no keystroke; true when the
// number was one of them.
bool InputDecoder::kittyModifierOrLock(std::uint32_t number, std::uint8_t mods, KeyAction action) {
    const bool down = action != KeyAction::release;
    for (const KittyModifier& m : kKittyModifiers) {
        if (m.number != number) continue;
        // A real report of a Ctrl or Alt key replaces a guessed one.
        if (m.held & kHeldCtrl) held_ = static_cast<std::uint8_t>(held_ & ~kHeldSomeCtrl);
        if (m.held & kHeldAlt) held_ = static_cast<std::uint8_t>(held_ & ~kHeldSomeAlt);
        held_ = down ? static_cast<std::uint8_t>(held_ | m.held)
                     : static_cast<std::uint8_t>(held_ & ~m.held);
        applyHeld();
        pushKey(0, mods, KeyPlace::modifier, action);
        return true;
    }
    for (const KittyLock& l : kKittyLocks) {
        if (l.number != number) continue;
        if (action == KeyAction::press) {
            // Caps and Num Lock states come with every report; Scroll Lock is counted here.
            // A key held down (repeats) counts once.
            if (l.state == kShiftScrollLock && !(flags2_ & l.down)) flags_ ^= l.state;
            flags2_ |= l.down;
        } else if (action == KeyAction::release) {
            flags2_ = static_cast<std::uint8_t>(flags2_ & ~l.down);
        }
        pushKey(0, mods, KeyPlace::modifier, action);
        return true;
    }
    if (number >= kitty::kLeftSuper && number <= kitty::kIsoLevel5Shift) {
        pushKey(0, mods, KeyPlace::modifier,
                action);  // Super, Hyper, Meta, level shifts: no PC key
        return true;
    }
    return false;
}

void InputDecoder::kittyKey(const Params& ps, std::uint8_t mods, KeyAction action) {
    const int raw = ps.get(0);
    if (raw < 0) return;
    const auto number = static_cast<std::uint32_t>(raw);
    if (kittyModifierOrLock(number, mods, action)) return;
    syncHeld(mods);
    if (const PadKey* k = keypadKeyByKitty(number)) {
        pushKeypad(*k, mods, (flags_ & kShiftNumLock) != 0, action);
        return;
    }
    for (const KittyNamed& k : kKittyNamed) {
        if (k.number == number) {
            pushNamed(k.key, mods, action);
            return;
        }
    }
    if (number >= kitty::kFirstFunctional && number <= kitty::kLastFunctional) {
        pushKey(0, mods, KeyPlace::main,
                action);  // F13 up, media keys, Print Screen, Pause: no word
        return;
    }
    if (number < 32 || number > 0x10FFFF) return;
    // A text key: with the alternate-keys report the terminal names the shifted character;
    // otherwise it follows Shift and Caps Lock as on a US keyboard.
    const bool caps = (flags_ & kShiftCapsLock) != 0;
    const bool shifted = (mods & kModShift) != 0;
    char32_t ch = number;
    const int alternate = ps.get(0, -1, 1);
    if (shifted && alternate >= 32 && !(mods & (kModCtrl | kModAlt))) {
        const auto b = cp437::fromUnicode(static_cast<char32_t>(alternate));
        if (!b) return;
        const std::uint8_t scan = number < 128 ? scanCodeOf(static_cast<char>(number)) : 0;
        pushKey(static_cast<std::uint16_t>((scan << 8) | *b), mods, KeyPlace::main, action);
        return;
    }
    if (ch < 128) {
        const char c = static_cast<char>(ch);
        const bool letter = c >= 'a' && c <= 'z';
        if (letter ? (shifted != caps) : shifted) ch = static_cast<unsigned char>(shiftedAscii(c));
    } else if (shifted != caps) {
        if (const auto b = cp437::fromUnicode(ch)) ch = cp437::toUnicode(cp437::upCase(*b));
    }
    pushChar(ch, mods, action);
}

}  // namespace talvo
