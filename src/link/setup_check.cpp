/*
 * Checks a keyboard setup against its keyboard type, its stripe-reader settings and an optional
 * program profile, and returns the problems as findings. One checker object makes a fixed series
 * of passes, and each pass appends to the same list. The list is sorted at the end, so a pass need
 * not care where its findings will appear. Most rules depend on how the type is programmed: by key
 * frames, by a reduced or full memory image, or not at all. The setup is only read, and nothing is
 * sent to a keyboard.
 */
#include "link/setup_check.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>

#include "core/strings.h"
#include "keys/definition_text.h"
#include "link/full_image.h"
#include "link/image_common.h"
#include "link/image_size.h"
#include "link/reduced_image.h"

namespace talvo {
namespace {

// The findings and the table in checkRules use the same constants, so an id changed here changes
// in both. They view string literals and stay valid after the checker is gone.
constexpr std::string_view kReservedType = "reserved-type";
constexpr std::string_view kImageSize = "image-size";
constexpr std::string_view kMacros = "macros";
constexpr std::string_view kIgnoredLevel = "ignored-level";
constexpr std::string_view kOutsideKeypad = "outside-keypad";
constexpr std::string_view kUnreachableLevel = "unreachable-level";
constexpr std::string_view kMalformed = "malformed";
constexpr std::string_view kUnclosedToken = "unclosed-token";
constexpr std::string_view kUnknownKey = "unknown-key";
constexpr std::string_view kTooLong = "too-long";
constexpr std::string_view kSameLower = "same-lower";
constexpr std::string_view kStripeNoTrailer = "stripe-no-trailer";
constexpr std::string_view kStripeSeparator = "stripe-separator";
constexpr std::string_view kStripeNotSent = "stripe-not-sent";
constexpr std::string_view kProfileTrailer = "profile-trailer";
constexpr std::string_view kProfileTrack1 = "profile-track1";
constexpr std::string_view kProfileSentinels = "profile-sentinels";
constexpr std::string_view kProfileFieldLength = "profile-field-length";
constexpr std::string_view kProfileKey = "profile-key";

// Compared with plain char values only, so it makes no difference whether char is signed.
constexpr char kDelimiter = '\xF9';

// Stripe-reader settings.
constexpr std::uint16_t kTrackIso1 = 0x01;
constexpr std::uint16_t kTrackIso2 = 0x02;
constexpr std::uint16_t kTrackAamva1 = 0x04;
constexpr std::uint16_t kTrackAamva2 = 0x08;
// These are bits of the reader's options word, not of its tracks word, so sharing the values 02h
// and 04h with track bits is no clash.
constexpr std::uint16_t kSendSentinels = 0x02;
constexpr std::uint16_t kForceLowerCase = 0x04;
// Data characters a track holds at most, without its sentinels and check character (ISO 7811:
// 79 characters on track 1, 40 on track 2, each with the start and end sentinel and the LRC).
constexpr int kTrack1Data = 76;
constexpr int kTrack2Data = 37;

// The character set flag also picks the track's data length in checkProfileFieldLength.
struct Track {
    std::uint16_t bit;
    std::string_view name;
    bool alphanumeric;  // track 1's 64 characters, else track 2's digits
};
// The order matters to checkSeparator, which names only the first track that conflicts.
constexpr std::array<Track, 4> kTracks = {{{kTrackIso1, "ISO track 1", true},
                                           {kTrackIso2, "ISO track 2", false},
                                           {kTrackAamva1, "AAMVA track 1", true},
                                           {kTrackAamva2, "AAMVA track 2", false}}};

// The characters a track's data can hold as the reader types them: the field separator (^ or =)
// is replaced by the separator key and is not among them; the sentinels are when sent.
std::bitset<256> trackCharacters(const Track& t, std::uint16_t options) {
    std::bitset<256> set;
    const bool sentinels = options & kSendSentinels;
    if (t.alphanumeric) {
        // 20h to 5Fh are the 64 characters of track 1, before the separator and any unsent
        // sentinels are taken out.
        for (int c = 0x20; c <= 0x5F; ++c)
            set.set(static_cast<std::size_t>(c));
        set.reset('^');
        if (!sentinels) set.reset('%'), set.reset('?');
        // Each capital gives way to its small letter, 41h to 61h for example, so with this option
        // A is no longer a data character and a is.
        if (options & kForceLowerCase) {
            for (int c = 'A'; c <= 'Z'; ++c) {
                set.reset(static_cast<std::size_t>(c));
                set.set(static_cast<std::size_t>(c + 0x20));
            }
        }
    } else {
        for (int c = '0'; c <= '9'; ++c)
            set.set(static_cast<std::size_t>(c));
        if (sentinels) set.set(';'), set.set('?');
    }
    return set;
}

std::string position(int row, int column) {
    return intToStr(row) + "," + intToStr(column);
}

// A definition as messages show it: its bracket form, or its tokens each in brackets.
std::string shown(std::string_view definition, KeyboardLanguage language) {
    if (const auto bracket = definitionToBracket(definition, language)) return *bracket;
    std::string out;
    for (const std::string& t : definitionTokens(definition))
        out += "[" + t + "]";
    return out;
}

// These words stand in a Lower definition bare, without F9h around them, so they have to be
// recognised before the token form is checked.
bool isFunctionWord(std::string_view text) {
    return text == "Func1" || text == "Func2" || text == "Func1Tgl";
}

// Meant for one run: it keeps references to the setup and the overlong list and a pointer to the
// profile, which must all outlive it, and run() gives its findings away. The profile may be null.
class Checker {
  public:
    Checker(const KeyboardSetup& setup, const std::vector<OverlongText>& overlong,
            const CheckProfile* profile)
        : s_(setup),
          type_(knownKeyboardType(setup.options.keyboardType)),
          traits_(keyboardTypeTraits(type_)),
          coder_(setup),
          overlong_(overlong),
          profile_(profile) {}

    std::vector<CheckFinding> run() {
        checkType();
        checkImage();
        for (int n = 1; n <= kKeyCount; ++n)
            checkKey(n);
        checkSameLower();
        checkStripeReader();
        if (profile_) checkProfile();
        // The passes add findings rule by rule, so a duplicate found on key 5 comes after an
        // unknown name on key 9. Sorting brings each key's findings together, and stability keeps
        // the order of the passes within one key and level.
        std::stable_sort(
            out_.begin(), out_.end(),
            [](const CheckFinding& a, const CheckFinding& b) { return order(a) < order(b); });
        // A member is not moved by a plain return, so the move is spelled out; it leaves out_
        // unfit for a second run.
        return std::move(out_);
    }

  private:
    // Setup-wide findings first, then the keys in key-number order and level by level, then the
    // stripe reader's keys.
    static std::array<int, 3> order(const CheckFinding& f) {
        // The arrays compare element by element: the group, then the key number, then the level.
        // All stripe-reader findings tie at 2, 0, 0 and keep the order in which they were added.
        if (f.row > 0) return {1, keyNumber(f.row, f.column), f.level};
        return {f.stripeKey.empty() ? 0 : 2, 0, 0};
    }

    // A key number n of 0 stands for no key: row and column keep their defaults, and the finding
    // sorts as setup-wide or, once addStripe has named a stripe key, as that key's.
    void add(Severity severity, std::string_view rule, int n, int level, std::string text) {
        CheckFinding f;
        f.severity = severity;
        f.rule = rule;
        if (n > 0) {
            const KeyPosition at = keyPosition(n);
            f.row = at.row;
            f.column = at.column;
        }
        f.level = level;
        f.text = std::move(text);
        out_.push_back(std::move(f));
    }
    void addStripe(Severity severity, std::string_view rule, std::string_view key,
                   std::string text) {
        add(severity, rule, 0, 0, std::move(text));
        // Relies on add() having just pushed the finding, so back() is the new one.
        out_.back().stripeKey = key;
    }

    std::string typeWords() const {
        return "a keyboard of type " + intToStr(typeNumber(type_)) + " (" +
               std::string(traits_.name) + ")";
    }

    // The keys a programming run sends as the setup holds them: on a keypad only its 16.
    bool programmed(int n) const {
        // For a type programmed with nothing this is false for every key. The searches for Func
        // keys and for the profile's keys then find none, and no duplicates are reported.
        const KeyPosition at = keyPosition(n);
        return traits_.programming != Programming::none &&
               !(traits_.keypad && isOutsideKeypad(at.row, at.column));
    }

    // The code a plain key sends.
    KeyCode plainCode(const KeyEntry& k) const {
        std::string_view lower = k.lower();
        // The stored code counts only when both its bytes are there and the type is not programmed
        // by key frames. In every other case the first token is looked up, and later tokens of a
        // macro play no part.
        if (sendsStoredCode(lower) && traits_.programming != Programming::keyFrames &&
            k.keyCode.size() == 2) {
            return {static_cast<std::uint8_t>(k.keyCode.str()[0]),
                    static_cast<std::uint8_t>(k.keyCode.str()[1])};
        }
        return coder_.code(definitionToken(1, lower));
    }

    // Whether some key is a special function key with one of these key bytes (AAh Func1, DDh
    // Func1 toggle, BBh Func2).
    bool hasFuncKey(std::initializer_list<std::uint8_t> keyBytes) const {
        for (int n = 1; n <= kKeyCount; ++n) {
            const KeyEntry& k = s_.key(n);
            // A definition with a second token is a macro, which does not act as a function key
            // even if it begins with one.
            if (!programmed(n) || !definitionToken(2, k.lower()).empty()) continue;
            const KeyCode c = plainCode(k);
            // The repeat bit is masked out, so a Func key is found with or without repeat; any
            // other bit beside 80h rules the key out.
            if ((c.flags & ~kFlagRepeat) != 0x80) continue;
            for (const std::uint8_t b : keyBytes)
                if (c.key == b) return true;
        }
        return false;
    }

    void checkType() {
        if (traits_.programming == Programming::none) {
            add(Severity::warning, kReservedType, 0, 0,
                typeWords() + " is programmed with nothing: a run sends no key");
        }
    }

    void checkImage() {
        if (traits_.programming == Programming::fullImage) {
            // The end counts as too large once it reaches kFullBytes, so an end equal to it is
            // reported as 1 byte too many.
            const int end = fullImageEnd(s_);
            if (end >= kFullBytes) {
                add(Severity::error, kImageSize, 0, 0,
                    "the macros do not fit: they need " + intToStr(end - (kFullBytes - 1)) +
                        " bytes more than the " + intToStr(kFullBytes) + " of " + typeWords() +
                        " (\"Macros exceeded available space.\")");
            }
        } else if (traits_.programming == Programming::reducedImage) {
            const int end = reducedImageEnd(s_);
            // The last end that fits is 254: an end of 255 is reported as 1 word too many, and 260
            // as 6.
            if (end >= kReducedLimit) {
                add(Severity::error, kImageSize, 0, 0,
                    "the macros do not fit: they need " + intToStr(end - (kReducedLimit - 1)) +
                        " words more than the " + intToStr(kReducedWords) + " of " + typeWords() +
                        " (\"Macros exceeded available space.\")");
            }
        }
    }

    void checkKey(int n) {
        const KeyEntry& k = s_.key(n);
        const KeyPosition at = keyPosition(n);
        // A key beside the pad gets this single finding; the form, length and reachability of its
        // definitions are not examined, since none of them is sent.
        if (traits_.keypad && isOutsideKeypad(at.row, at.column)) {
            checkOutsideKeypad(n);
            return;
        }
        // Decided once per key from its Lower definition, because that is what makes the upper
        // levels of the same key disappear. Only full-image types are concerned.
        const bool toggle = traits_.programming == Programming::fullImage && hasToggleKey(s_) &&
                            isLoneModifier(k.lower());
        for (const KeyLevel level : kKeyLevels) {
            const DefinitionText& d = k.level(level);
            // Empty levels must be skipped here, because checkDefinition reads the first and last
            // byte without testing the length.
            if (d.empty()) continue;
            checkDefinition(d, n, levelNumber(level), {}, level == KeyLevel::lower);
            // The form of a definition is checked even when the type sends nothing; whether it
            // arrives is asked only for keys that a run programs.
            if (programmed(n)) checkLevelSent(n, level, d, toggle);
        }
        // The lengths come in a separate list, because a definition in the setup holds at most 60
        // bytes and no longer shows what the file claimed.
        for (const OverlongText& t : overlong_) {
            if (t.key == n) {
                add(Severity::error, kTooLong, n, t.level, tooLongWords(t.length));
            }
        }
    }

    // A key beside the pad of a keypad holds nothing that a run would send.
    void checkOutsideKeypad(int n) {
        const KeyEntry& k = s_.key(n);
        const KeyPosition at = keyPosition(n);
        // A stored code that is empty or made only of zero bytes counts as no code.
        const bool code = k.keyCode.str().find_first_not_of('\0') != std::string::npos;
        if (code || k.repeatLevels != 0 || !k.definition[0].empty() || !k.definition[1].empty() ||
            !k.definition[2].empty()) {
            add(Severity::error, kOutsideKeypad, n, 0,
                "key " + position(at.row, at.column) + " is beside the 4 x 4 pad of " +
                    typeWords() + ": it is sent empty, and saved empty");
        }
    }

    // Whether the definition `d` of a programmed key's `level` reaches the keyboard and can be
    // typed there; `toggle` when the key is a lone modifier beside a Func1 toggle key.
    void checkLevelSent(int n, KeyLevel level, const DefinitionText& d, bool toggle) {
        // The tests run from "not sent" to "cannot be typed", and each of the first kind returns.
        // A definition that never reaches the keyboard is therefore not also reported as
        // unreachable.
        const int l = levelNumber(level);
        if (traits_.programming == Programming::keyFrames) {
            checkKeyFrameLevel(n, level, d);
            return;
        }
        if (traits_.programming == Programming::reducedImage) {
            if (level == KeyLevel::func2) {
                add(Severity::error, kIgnoredLevel, n, l,
                    "is never sent: " + typeWords() + " has no Func2 level");
                return;
            }
            // This case concerns the Func2 key itself, whose Lower definition is the one lost; the
            // test before it covers definitions on the Func2 level of other keys.
            if (level == KeyLevel::lower && d == keyToken("Func2")) {
                add(Severity::error, kIgnoredLevel, n, l,
                    "the Func2 key is sent as an empty key: " + typeWords() +
                        " has no Func2 level");
                return;
            }
        }
        if (level != KeyLevel::lower && toggle) {
            add(Severity::error, kIgnoredLevel, n, l,
                "is dropped: with a Func1 toggle key a lone modifier keeps only its Lower "
                "definition (programming empties the others)");
            return;
        }
        // Either an ordinary Func1 key or a toggle key is enough to reach the level. The search
        // covers all programmed keys, not just this one.
        if (level == KeyLevel::func1 && !hasFuncKey({0xAA, 0xDD})) {
            add(Severity::error, kUnreachableLevel, n, l,
                "can never be typed: no key is the Func1 key (or the Func1 toggle key)");
        }
        // Key-frame and reduced-macro types have returned by now, so this concerns only types that
        // do have a Func2 level.
        if (level == KeyLevel::func2 && !hasFuncKey({0xBB})) {
            add(Severity::error, kUnreachableLevel, n, l,
                "can never be typed: no key is the Func2 key");
        }
    }

    // A keyboard programmed key by key takes one key on the Lower level, and no other level.
    void checkKeyFrameLevel(int n, KeyLevel level, const DefinitionText& d) {
        const int l = levelNumber(level);
        // A single token passes without a finding. With two or more, the message names the first
        // token, the only one a run that goes ahead would send.
        if (level == KeyLevel::lower && isMacroDefinition(d)) {
            add(Severity::error, kMacros, n, l,
                "a macro of " + intToStr(static_cast<int>(definitionTokens(d).size())) +
                    " keys on " + typeWords() +
                    ", which takes one: a run refuses the layout (\" Layout contains "
                    "MACROS !!\"), or sends only " +
                    shown(keyToken(definitionToken(1, d)), s_.options.language));
        }
        if (level != KeyLevel::lower) {
            add(Severity::error, kIgnoredLevel, n, l,
                "is never sent: " + typeWords() + " has no " + std::string(levelName(level)) +
                    " level");
        }
    }

    static std::string tooLongWords(int length) {
        return "its length byte says " + intToStr(length) +
               " bytes, more than the 60 a definition holds: only the first 60 are read";
    }

    // The form of a definition and the names of its keys.
    void checkDefinition(std::string_view d, int n, int level, std::string_view stripeKey,
                         bool lower) {
        // Sends a finding to the stripe key when one is named, otherwise to the key and level, so
        // that both kinds of definition share the checks below. Callers give one or the other.
        const auto finding = [&](Severity severity, std::string_view rule, std::string text) {
            if (stripeKey.empty()) {
                add(severity, rule, n, level, std::move(text));
            } else {
                addStripe(severity, rule, stripeKey, std::move(text));
            }
        };
        // Bare words and stored codes are accepted only as a key's Lower definition. On another
        // level or in a stripe key, Func1 begins with F instead of F9h and is reported as
        // malformed.
        if (lower && (isFunctionWord(d) || sendsStoredCode(d))) return;
        // Requires a definition that is not empty; both callers see to that. Without the opening
        // byte the text is not split into tokens, so the remaining checks are left out.
        if (d.front() != kDelimiter) {
            finding(Severity::error, kMalformed,
                    "is not key tokens: it does not begin with the byte F9h that starts one");
            return;
        }
        const std::vector<std::string> tokens = definitionTokens(d);
        // The test for tokens protects tokens.back() in the message.
        if (d.back() != kDelimiter && !tokens.empty()) {
            finding(Severity::warning, kUnclosedToken,
                    "its last key, \"" + tokens.back() +
                        "\", has no closing F9h, as a text cut at 60 bytes leaves it");
        }
        std::vector<std::string> unknown;
        for (const std::string& t : tokens) {
            const KeyCode c = coder_.code(t);
            // The coder gives zero for both key and flags when a name is unknown. Each such name
            // is listed once, however often the definition repeats it.
            if (c.key == 0 && c.flags == 0 &&
                std::find(unknown.begin(), unknown.end(), t) == unknown.end()) {
                unknown.push_back(t);
            }
        }
        if (!unknown.empty()) {
            // Joins the quoted names as a sentence would: two become "A" and "B", three become
            // "A", "B" and "C".
            std::string names;
            for (std::size_t i = 0; i < unknown.size(); ++i)
                names += (i == 0                    ? ""
                          : i + 1 == unknown.size() ? " and "
                                                    : ", ") +
                         ("\"" + unknown[i] + "\"");
            finding(Severity::error, kUnknownKey,
                    names + (unknown.size() == 1 ? " names no key" : " name no key") +
                        " of language " + intToStr(languageNumber(s_.options.language)) +
                        ": the keyboard gets no keystroke for it");
        }
    }

    void checkSameLower() {
        std::map<std::string, int> first;  // Lower definition: the first key holding it
        // Keys are visited in ascending order, and every later holder of a definition is compared
        // with the first. If keys 4, 9 and 12 share one, then 9 and 12 are each reported against
        // 4, and 4 itself is not.
        for (int n = 1; n <= kKeyCount; ++n) {
            const KeyEntry& k = s_.key(n);
            const std::string lower = k.lower().str();
            if (!programmed(n) || lower.empty() || isFunctionWord(lower) ||
                sendsStoredCode(lower)) {
                continue;
            }
            // Func keys and the like type nothing the program sees.
            if (definitionToken(2, lower).empty() && (plainCode(k).flags & 0x80)) continue;
            // emplace inserts nothing when the definition is already present and returns the
            // existing entry, which is how the earlier key is found.
            const auto [at, fresh] = first.emplace(lower, n);
            if (fresh) continue;
            const KeyPosition other = keyPosition(at->second);
            add(Severity::warning, kSameLower, n, levelNumber(KeyLevel::lower),
                shown(lower, s_.options.language) + " is also key " +
                    position(other.row, other.column) +
                    "'s: the program cannot tell the two keys apart");
        }
    }

    bool readsCards() const {
        // The mask covers the four bits of kTracks; any other bit in the word does not count as
        // reading a card.
        return traits_.programming != Programming::none && (s_.msr.tracks & 0x0F) != 0;
    }

    void checkStripeReader() {
        const MsrSettings& m = s_.msr;
        // The names are compared with OverlongText::stripeKey and with the literals further down,
        // and they go into the findings, so a name changed here must change in those places too.
        const std::pair<std::string_view, const DefinitionText*> keys[] = {
            {"headerKey", &m.headerKey},
            {"separatorKey", &m.separatorKey},
            {"interTrackKey", &m.interTrackKey},
            {"trailerKey", &m.trailerKey}};
        for (const auto& [name, text] : keys) {
            if (!text->empty()) checkDefinition(*text, 0, 0, name, false);
            for (const OverlongText& t : overlong_) {
                if (t.key == 0 && t.stripeKey == name) {
                    addStripe(Severity::error, kTooLong, name, tooLongWords(t.length));
                }
            }
        }
        // Form and length were checked above whether or not a track is read. What follows is about
        // the data of a card and has no meaning without one.
        if (!readsCards()) return;
        if (m.trailerKey.empty()) {
            addStripe(Severity::error, kStripeNoTrailer, "trailerKey",
                      "tracks are read, but no trailer key ends a card's data: the program "
                      "cannot tell where a card ends");
        }
        checkSeparator();
        // A key the type does not take is a loss only where it is not what a new setup has (a
        // separator =, no inter-tracks key), which the keyboard keeps of its own.
        for (const auto& [name, text] : keys) {
            const bool headerOrTrailer = name == "headerKey" || name == "trailerKey";
            // Key-frame types take the first key of the header and trailer. A definition of one
            // key is thus sent whole and passes, while a longer one is reported with the part that
            // does go out.
            if (traits_.programming == Programming::keyFrames && headerOrTrailer) {
                if (definitionToken(2, *text).empty()) continue;
                addStripe(Severity::warning, kStripeNotSent, name,
                          "only its first key, " +
                              shown(keyToken(definitionToken(1, *text)), s_.options.language) +
                              ", is sent to " + typeWords());
                continue;
            }
            const bool sent =
                traits_.programming == Programming::fullImage ||
                (traits_.programming == Programming::reducedImage && name != "interTrackKey");
            const std::string_view fresh = name == "separatorKey" ? "\xF9=\xF9" : "";
            // On a key-frame type a separator of = passes, whereas a Tab or an empty one is
            // reported because it differs from the default. On a reduced type only an inter-tracks
            // key can be reported here.
            if (sent || headerOrTrailer || *text == fresh) continue;
            addStripe(Severity::warning, kStripeNotSent, name,
                      "is not sent to " + typeWords() + ", which keeps its own");
        }
    }

    // A separator made only of characters a track's data holds cannot be told from the data.
    void checkSeparator() {
        const MsrSettings& m = s_.msr;
        const std::vector<std::string> tokens = definitionTokens(m.separatorKey);
        // all_of is true for an empty list, so without this return a missing separator would be
        // reported as if it were data.
        if (tokens.empty()) return;
        for (const Track& t : kTracks) {
            if (!(m.tracks & t.bit)) continue;
            const std::bitset<256> data = trackCharacters(t, m.options);
            // One token that data cannot contain is enough to make the separator distinct, and a
            // key name longer than one character is such a token. The key = passes on track 2, but
            // on track 1 its code 3Dh lies between 20h and 5Fh and it is reported.
            const bool inData = std::all_of(tokens.begin(), tokens.end(), [&](const auto& tok) {
                return tok.size() == 1 && data.test(static_cast<unsigned char>(tok[0]));
            });
            if (!inData) continue;
            addStripe(Severity::error, kStripeSeparator, "separatorKey",
                      shown(m.separatorKey, s_.options.language) + " can be in the data of " +
                          std::string(t.name) + ": the program cannot tell where a field ends");
            // One finding is enough, so later tracks are not examined.
            return;
        }
    }

    void checkProfile() {
        const CheckProfile& p = *profile_;
        checkProfileTrack1(p);
        // Without a track to read, the profile's trailer, sentinels and field length are not
        // compared. Track 1 and the required keys are checked in every case.
        if (readsCards()) checkProfileStripe(p);
        checkProfileKeys(p);
    }

    // Whether the setup reads track 1 as the program does.
    void checkProfileTrack1(const CheckProfile& p) {
        // Either standard's track 1 counts. An unset readsTrack1 equals neither true nor false, so
        // a profile that says nothing about it gets no finding.
        const bool track1 = s_.msr.tracks & (kTrackIso1 | kTrackAamva1);
        if (p.readsTrack1 == true && !track1) {
            add(Severity::error, kProfileTrack1, 0, 0,
                "the program reads track 1, which the setup does not read");
        }
        if (p.readsTrack1 == false && track1) {
            add(Severity::error, kProfileTrack1, 0, 0,
                "the setup reads track 1, which the program does not take: its data would reach "
                "the program as typed input");
        }
    }

    // The card data as the program takes it: its trailer, its sentinels, its field's length.
    void checkProfileStripe(const CheckProfile& p) {
        const MsrSettings& m = s_.msr;
        if (p.trailerKey) {
            // The profile writes the trailer in bracket form, so it is converted before the bytes
            // are compared. A text that cannot be converted counts as a mismatch.
            const auto want = bracketToDefinition(*p.trailerKey, s_.options.language);
            if (!want || *want != m.trailerKey.str()) {
                addStripe(Severity::error, kProfileTrailer, "trailerKey",
                          "the program needs the trailer " + *p.trailerKey +
                              (m.trailerKey.empty()
                                   ? std::string(", and the setup sends none")
                                   : ", not " + shown(m.trailerKey, s_.options.language)));
            }
        }
        const bool sentinels = m.options & kSendSentinels;
        if (p.keepsSentinels && *p.keepsSentinels != sentinels) {
            add(Severity::error, kProfileSentinels, 0, 0,
                sentinels ? "the setup sends the start and end sentinels, which the program "
                            "does not take"
                          : "the program needs the start and end sentinels, which the setup "
                            "does not send (\"Send Sentinels\")");
        }
        if (p.maxFieldCharacters) checkProfileFieldLength(*p.maxFieldCharacters, sentinels);
    }

    // Each track read types no more characters than the program's card field holds.
    void checkProfileFieldLength(int maxFieldCharacters, bool sentinels) {
        for (const Track& t : kTracks) {
            if (!(s_.msr.tracks & t.bit)) continue;
            const int data = t.alphanumeric ? kTrack1Data : kTrack2Data;
            // With sentinels a track 1 types 76 + 2 = 78 characters and a track 2 types 37 + 2 =
            // 39. A field of 40 then holds track 2 but not track 1, and a field of exactly 39
            // still holds track 2.
            const int typed = data + (sentinels ? 2 : 0);
            if (typed <= maxFieldCharacters) continue;
            add(Severity::error, kProfileFieldLength, 0, 0,
                std::string(t.name) + " can type " + intToStr(typed) + " characters (" +
                    intToStr(data) + " of data" + (sentinels ? " and its sentinels" : "") +
                    "), more than the " + intToStr(maxFieldCharacters) +
                    " of the program's card field");
        }
    }

    // Some programmed key types each key the program needs.
    void checkProfileKeys(const CheckProfile& p) {
        for (const CheckProfile::RequiredKey& r : p.requiredKeys) {
            const auto want = bracketToDefinition(r.lower, s_.options.language);
            bool found = false;
            // The search stops at the first match and does not start when the bracket text fails
            // to convert, so such a key is reported as missing. The whole Lower definition must be
            // equal; a macro that merely contains the key does not count.
            for (int n = 1; n <= kKeyCount && want && !found; ++n)
                found = programmed(n) && s_.key(n).lower() == std::string_view(*want);
            if (!found) {
                add(Severity::error, kProfileKey, 0, 0,
                    "no key types " + r.lower + ", the program's " + r.name + " key");
            }
        }
    }

    const KeyboardSetup& s_;
    // Must stay declared before traits_, whose initialiser uses it: members are initialised in the
    // order of declaration, not in that of the constructor's list.
    KeyboardType type_;
    const KeyboardTypeTraits& traits_;
    TokenCoder coder_;
    const std::vector<OverlongText>& overlong_;
    const CheckProfile* profile_;
    std::vector<CheckFinding> out_;
};

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. Its severities are written separately from those passed to add(), and a change to one has
// to be made in the other.
const std::vector<CheckRule>& checkRules() {
    static const std::vector<CheckRule> kRules = {
        {kReservedType, Severity::warning, "keyboard type 3 (Reserved): nothing is programmed"},
        {kImageSize, Severity::error,
         "the macros do not fit the keyboard's memory (\"Macros exceeded available space.\"), "
         "and by how much"},
        {kMacros, Severity::error,
         "a macro on a No Macros keyboard (\" Layout contains MACROS !!\")"},
        {kIgnoredLevel, Severity::error,
         "a definition the keyboard type never sends: Func1 and Func2 on No Macros, Func2 on "
         "Reduced Macros, the upper levels of a lone modifier beside a Func1 toggle key"},
        {kOutsideKeypad, Severity::error,
         "a key beside the pad of a Slate 4X4 Pad holding something: it is sent empty"},
        {kUnreachableLevel, Severity::error,
         "a Func1 (Func2) definition while no key is the Func1 (Func2) key"},
        {kMalformed, Severity::error, "a definition that is not key tokens between bytes F9h"},
        {kUnclosedToken, Severity::warning, "a last key without its closing F9h"},
        {kUnknownKey, Severity::error, "a key name that names no key"},
        {kTooLong, Severity::error, "a definition of more than 60 bytes in the file"},
        {kSameLower, Severity::warning, "two keys with the same Lower definition"},
        {kStripeNoTrailer, Severity::error, "tracks read, but no trailer key"},
        {kStripeSeparator, Severity::error, "a separator that a track's data can hold"},
        {kStripeNotSent, Severity::warning,
         "a stripe-reader key the keyboard type does not take (whole)"},
        {kProfileTrailer, Severity::error, "profile: not the trailer the program needs"},
        {kProfileTrack1, Severity::error, "profile: track 1 read where it must not be, or not"},
        {kProfileSentinels, Severity::error, "profile: the sentinels sent, or not, against it"},
        {kProfileFieldLength, Severity::error,
         "profile: a track that types more characters than the program's card field takes"},
        {kProfileKey, Severity::error, "profile: a key the program needs that no key types"},
    };
    return kRules;
}

std::vector<CheckFinding> checkSetup(const KeyboardSetup& setup,
                                     const std::vector<OverlongText>& overlong,
                                     const CheckProfile* profile) {
    // A fresh checker for each call fits run(), which empties its own list. A null profile just
    // leaves out the profile rules.
    return Checker(setup, overlong, profile).run();
}

}  // namespace talvo
