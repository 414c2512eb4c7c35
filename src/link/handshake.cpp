// The program-mode handshake: the user presses the keyboard's two upper corner keys, the
// keyboard types keypad '*', '+', '-'.
#include "core/strings.h"
#include "link/keyboard_link.h"
#include "link/programming_ui.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/pc_keyboard.h"

namespace talvo {
namespace {

// Full blocks of code page 437, filling a cell five characters wide.
constexpr char kSolid[] = "\xDB\xDB\xDB\xDB\xDB";
// Bit 7 of a text attribute makes the character blink; the low bits are the same light grey as in
// kNormal.
constexpr std::uint8_t kBlinking = 0x87;
constexpr std::uint8_t kNormal = 0x07;
// From the status row up to the keyboard picture's first cell row.
constexpr int kRowsAboveStatus = 15;

// One horizontal line of the picture, 6 * kColumns + 1 characters wide, to match cells of five
// characters with a bar after each.
std::string border(char left, char between, char right) {
    std::string s(1, left);
    for (int c = 1; c <= kColumns; ++c) {
        s.append(5, '\xC4');
        s += c < kColumns ? between : right;
    }
    return s;
}

}  // namespace

// Besides drawing, this records cornerColumns_ and statusRow_, which the later updates need to
// find their places, so it must run before them in batch mode.
void KeyboardLink::drawWaitPicture() {
    Console& con = ctx_.console();
    con.writeLine("To start Program mode: Press both upper left & right keys.");
    con.writeLine(border('\xDA', '\xC2', '\xBF'));
    for (int row = 1; row <= kRows; ++row) {
        if (row > 1) con.writeLine(border('\xC3', '\xC5', '\xB4'));
        con.write("\xB3");
        for (int c = 1; c <= kColumns; ++c) {
            if (row == 1 && (c == 1 || c == kColumns)) {
                // Taken before the block is written, since writing moves the cursor.
                cornerColumns_[c == 1 ? 0 : 1] = con.whereX();
                con.setAttribute(kBlinking);
                con.write(kSolid);
            } else {
                con.setAttribute(kNormal);
                con.write("     ");
            }
            con.setAttribute(kNormal);
            con.write("\xB3");
        }
        con.newLine();
    }
    con.writeLine(border('\xC0', '\xC1', '\xD9'));
    con.newLine();
    // The first cell row lies 2 * kRows + 1 lines above this one: the cell rows, the borders under
    // them and a blank line. kRowsAboveStatus, 15, fits seven rows and must change with the
    // picture.
    statusRow_ = con.whereY();
}

void KeyboardLink::showWaiting() {
    if (interactive()) {
        ui_->programModeRedraw(blinkPhase_);
    } else if (ctx_.batchTalks()) {
        Console& con = ctx_.console();
        con.gotoXY(1, statusRow_);
        // Padding to two characters lets " 9" overwrite "10" completely.
        con.write("Waiting " + padLeftBlank(intToStr(secondsLeft()), 2) + "...");
    }
}

// Returns as soon as a key arrives, or nothing after a full second without one. Each call starts a
// fresh second.
std::optional<std::uint16_t> KeyboardLink::waitKey() {
    // A second of waiting in two halves, the blink toggled and the progress shown after each.
    for (int half = 0; half < 2; ++half) {
        if (keyboard_->waitForKey(500)) return pcReadKey();
        blinkPhase_ = !blinkPhase_;
        showWaiting();
    }
    return std::nullopt;
}

// Looks for the three signature keys in a row, and gives up after waitSeconds_ quiet seconds. Only
// a second that passes without a key while the first one is awaited counts, so other keys, or a
// pause inside the signature, lengthen the wait. With a limit of 0 it fails without reading a key.
bool KeyboardLink::waitForProgramMode() {
    ctx_.awaitingProgramMode = true;
    claimKeyboard();
    keyboard_->programModeWait(true);
    waitSeconds_ = ctx_.options.waitSeconds;
    elapsed_ = 0;
    blinkPhase_ = false;
    if (interactive()) {
        ui_->programModeWaitStarted();
    } else if (ctx_.batchTalks()) {
        drawWaitPicture();
    }
    flushPcKeyboard(false);

    bool done = false;
    while (elapsed_ < waitSeconds_ && !done) {
        if (interactive()) ui_->programModeSecondsLeft(secondsLeft());
        for (;;) {
            const auto first = waitKey();
            if (!first) break;  // a second without a key
            if (*first != kSignatureStar) continue;
            // A wrong key or a pause inside the signature starts the search again.
            const auto second = waitKey();
            // The key that breaks the signature is used up, not tried as a new first key: '*',
            // '*', '+', '-' does not match.
            if (!second || *second != kSignaturePlus) continue;
            const auto third = waitKey();
            if (!third || *third != kSignatureMinus) continue;
            done = true;
            break;
        }
        // Left alone on success, so the final display shows the seconds that remained.
        if (!done) ++elapsed_;
    }

    if (!done) {
        // The caller may give up after a timeout, so the typematic setting is restored already
        // here.
        setTypematic(kRestoreRate, kRestoreDelay);
        if (interactive()) {
            ui_->programModeRedraw(blinkPhase_);
            ctx_.clock().delayMs(500);
        }
    }
    if (interactive()) {
        ui_->programModeWaitEnded();
    } else if (ctx_.batchTalks()) {
        Console& con = ctx_.console();
        // The corner blocks were drawn blinking; on success they are redrawn steady in place.
        // After a timeout they are left as they are.
        if (done) {
            for (int column : cornerColumns_) {
                con.gotoXY(column, statusRow_ - kRowsAboveStatus);
                con.setAttribute(kNormal);
                con.write(kSolid);
            }
        }
        con.gotoXY(1, statusRow_);
        con.write("Waiting " + padLeftBlank(intToStr(secondsLeft()), 2) + "...");
        con.newLine();
    }
    flushPcKeyboard(false);
    keyboard_->programModeWait(false);
    ctx_.awaitingProgramMode = false;
    return done;
}

}  // namespace talvo
