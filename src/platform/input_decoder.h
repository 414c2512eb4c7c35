// Terminal input bytes to key and mouse events. Understands the sequences of xterm, VT220,
// rxvt and the Linux console with their Shift, Ctrl and Alt variants, Alt as an Esc prefix or
// (in UTF-8) as the eighth bit of a byte that is not UTF-8, characters of a locale's single-byte
// code set outside UTF-8, Esc presses joined into one read,
// SGR (1006) and X10 mouse reports, the kitty keyboard protocol (press, repeat, release, lone
// modifiers, lock keys, keypad keys), bracketed paste (the text between the marks is one paste
// event, never keys) and the terminal's answers to the start-up queries. Keeps
// the BIOS shift-flag bytes up to date. Key words come from the one key-word table
// (platform/key_words.h). Pure: time comes in with the bytes, so a lone Esc is told from the
// start of a sequence by a deadline.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input_event.h"
#include "platform/locale_code_set.h"

namespace talvo {

class InputDecoder {
  public:
    // `escapeTimeoutMs`: how long an Esc (or an unfinished sequence) waits for the rest.
    explicit InputDecoder(std::uint32_t escapeTimeoutMs = 50) : escapeTimeoutMs_(escapeTimeoutMs) {}

    // The most a paste holds (bytes as the terminal sends them); a longer one is reported as
    // too long, without its text.
    static constexpr std::size_t kMaxPaste = 256 * 1024;
    // A terminal sends a paste in one burst: one whose end mark has not come ends at its first
    // pause this long, and what comes after it is keys.
    static constexpr std::uint32_t kPastePauseMs = 200;

    void feed(std::string_view bytes, std::uint64_t nowMs);
    // Resolves a waiting Esc or unfinished sequence once its deadline has passed.
    void expire(std::uint64_t nowMs);
    // When the bytes kept back must be resolved; nullopt when none wait.
    std::optional<std::uint64_t> deadline() const;

    bool next(InputEvent& event);
    bool pending() const { return !events_.empty(); }

    // The kitty keyboard protocol is on: modifiers and locks are tracked from its reports.
    void setKittyMode(bool on) { kitty_ = on; }
    bool kittyMode() const { return kitty_; }
    // The code set typed bytes come in (UTF-8 unless set): in UTF-8 a byte that is no part of a
    // character is Alt with its low seven bits (the eighth-bit Alt of xterm and mlterm); in any
    // other code set every byte above 7Fh is a character, never Alt. Pastes are read in it too.
    void setCodeSet(const InputCodeSet& codeSet) { codeSet_ = codeSet; }
    // The bytes come from the Linux console, whose application keypad sends Esc O l, S, R
    // and Q for keypad +, -, * and /.
    void setLinuxConsole(bool on) { linuxConsole_ = on; }
    // The terminal was asked for its version (XTVERSION): until its answer has come, an Esc P
    // at the end of what came waits for the rest, which may be the answer, instead of being
    // Alt-P at once.
    void setVersionAsked(bool on) { versionAsked_ = on; }
    // The text of the last XTVERSION answer ("tmux 3.3a").
    const std::string& terminalVersion() const { return version_; }

    std::uint8_t shiftFlags() const { return flags_; }
    std::uint8_t shiftFlags2() const { return flags2_; }
    // Sets the lock states (for example from the terminal's LEDs, or a test).
    void setShiftFlags(std::uint8_t flags, std::uint8_t flags2) {
        flags_ = flags, flags2_ = flags2;
    }

    // Numbers of a parameter string "1;5:2;...": fields split by ';', sub-fields by ':'.
    struct Params {
        static constexpr std::size_t kFields = 8;
        static constexpr std::size_t kSubs = 4;
        int value[kFields][kSubs];
        std::size_t count = 1;
        // The number at field i, sub-field sub; `fallback` when it was left out.
        int get(std::size_t i, int fallback = 0, std::size_t sub = 0) const {
            if (i >= count || sub >= kSubs || value[i][sub] < 0) return fallback;
            return value[i][sub];
        }
    };

  private:
    enum class Parse { done, incomplete, invalid };
    // One parser per family of sequences. Each starts at `pos`; on done it has moved `pos` past
    // what it took, on invalid the byte at `pos` is dropped as noise.
    Parse parseOne(std::size_t& pos, bool final);
    Parse parseText(std::size_t& pos, bool final);
    Parse parseEscape(std::size_t& pos, bool final);
    Parse parseEscEsc(std::size_t& pos, bool final);
    Parse parseAltPrefixed(std::size_t& pos, bool final);
    Parse parseVersionAnswer(std::size_t& pos, bool final);
    Parse parseCsi(std::size_t start, std::size_t& pos, std::uint8_t extraMods);
    Parse parseSs3(std::size_t start, std::size_t& pos, std::uint8_t extraMods);
    Parse parseX10Mouse(std::size_t& pos);
    // Inside a paste: takes its text up to the end mark; false when the mark has not come yet.
    bool takePaste(std::size_t& pos);
    void appendPaste(std::string_view bytes);
    void endPaste();

    void csiSequence(std::string_view params, char final, std::uint8_t extraMods);
    void legacyKey(const Params& ps, char final, std::uint8_t mods, KeyAction action);
    void tildeKey(int number, std::uint8_t mods, KeyAction action);
    void kittyKey(const Params& ps, std::uint8_t mods, KeyAction action);
    bool kittyModifierOrLock(std::uint32_t number, std::uint8_t mods, KeyAction action);
    void terminalAnswer(char mark, std::string_view params, char final);
    void mouseReport(int b, int x, int y, bool release);

    // Where a reported key sits: the main block, the numeric keypad, or a modifier or lock key
    // itself (whose report carries the shift flags as they stand, not its own modifiers).
    enum class KeyPlace { main, keypad, modifier };
    void pushKey(std::uint16_t code, std::uint8_t mods, KeyPlace place = KeyPlace::main,
                 KeyAction action = KeyAction::press);
    void pushNamed(NamedKey key, std::uint8_t mods, KeyAction action = KeyAction::press);
    void pushKeypad(const PadKey& key, std::uint8_t mods, bool numLock, KeyAction action);
    void pushChar(char32_t ch, std::uint8_t mods, KeyAction action = KeyAction::press);
    void pushAltKey(unsigned char ascii);
    std::uint8_t modifierBits(int param) const;
    void syncKittyLocks(int rawMods);
    void syncHeld(std::uint8_t mods);
    void applyHeld();
    std::uint8_t eventShift(std::uint8_t mods) const;

    std::uint32_t escapeTimeoutMs_;
    std::string buffer_;
    std::uint64_t lastFeedMs_ = 0;
    std::deque<InputEvent> events_;
    bool kitty_ = false;
    bool linuxConsole_ = false;
    InputCodeSet codeSet_;
    bool versionAsked_ = false;
    std::string version_;
    std::uint8_t flags_ = 0;
    std::uint8_t flags2_ = 0;
    std::uint8_t held_ = 0;  // kitty: which of the six modifier keys are down
    std::uint8_t mouseButtons_ = 0;
    bool pasting_ = false;  // between the paste's start and end marks
    bool pasteTooLong_ = false;
    std::string paste_;  // the paste's bytes so far
};

}  // namespace talvo
