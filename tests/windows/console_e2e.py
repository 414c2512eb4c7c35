#!/usr/bin/env python3
"""talvo.exe interactive and talvo.exe --check on the console, under Wine in a tmux pane, as a
user runs them.

    console_e2e.py WINDOWS_BUILD SOURCE_DIR

Wine's console in a Unix terminal shows the screen through its cells (which the program writes
there, since Wine's console shows virtual-terminal sequences as text) and makes key records of
what the terminal types. The program shows the layout window, says that the keyboard interface
is not available on Windows when programming is asked of it, takes Ctrl-C as a key, lends the
console to the DOS shell and takes it back, opens Keyboard Configure from its key, closes it,
and ends with Alt-X, the console restored (blank, the shell's line after it).
The check of a setup of two keys reports a key typed right and one typed wrong, and ends with
Esc. Wine holds a lone Esc until the next byte comes, so the keys here avoid one but at the
check's end, where a second Esc lets the first go. Exits with 77 (skipped) where tmux or Wine
is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

WINDOWS, SOURCE = sys.argv[1], sys.argv[2]
WINE_RUN = os.path.join(WINDOWS, "wine-run")
TALVO = os.path.join(WINDOWS, "src/app/talvo.exe")
KBDTOOL = os.path.join(WINDOWS, "src/app/kbdtool.exe")
# A setup of two keys: "ab" on 1,1 and "cd" on 1,2.
TWO_KEYS = """{"$schema": "urn:talvo:setup-schema:1", "version": 1, "format": "current",
 "keyboard": {"type": 2, "keyClick": 1, "macroPlayDelay": "5", "keyDelayTime": "100",
              "language": 0},
 "keys": [{"row": 1, "column": 1, "keyCode": "00 00", "positionCode": 3, "shape": 0,
           "repeatLevels": 0, "lower": {"text": "ab"}, "func1": null, "func2": null},
          {"row": 1, "column": 2, "keyCode": "00 00", "positionCode": 11, "shape": 0,
           "repeatLevels": 0, "lower": {"text": "cd"}, "func1": null, "func2": null}],
 "stripeReader": {"tracks": 0, "options": 0, "dataPlayDelay": "5",
                  "headerKey": {"text": ""}, "separatorKey": {"text": ""},
                  "interTrackKey": {"text": ""}, "trailerKey": {"text": ""}}}
"""
SOCKET = "talvo-console-e2e-%d" % os.getpid()


def tmux(*args):
    return subprocess.run(["tmux", "-L", SOCKET, "-f", "/dev/null", *args], check=True,
                          capture_output=True, text=True).stdout


def screen():
    return tmux("capture-pane", "-p", "-t", "e2e")


def until(*what, present=True, timeout=90):
    """The screen once it shows every text of `what` (with present=False: none of them)."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        text = screen()
        if all((w in text) == present for w in what):
            return text
        time.sleep(0.2)
    sys.exit("%s %s within %d s; the screen:\n%s" %
             (repr(what), "did not show" if present else "stayed", timeout, screen()))


def keys(*names):
    tmux("send-keys", "-t", "e2e", *names)


def start(folder, arguments):
    command = "'%s' '%s' %s; echo TALVO-EXIT=$?; sleep 600" % (WINE_RUN, TALVO, arguments)
    tmux("new-session", "-d", "-s", "e2e", "-x", "80", "-y", "25", "-c", folder, command)


def check():
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "SHOP.json"), "w") as f:
            f.write(TWO_KEYS)
        subprocess.run([WINE_RUN, KBDTOOL, "build", "SHOP.json", "-o", "SHOP.KBD"], cwd=folder,
                       check=True, capture_output=True)
        start(folder, "--check SHOP --report report.csv")
        try:
            until("Next: press key 1,1  Lower: ab", "0 of 2 pass", "Skip ▄    Done ▄")
            keys("a", "b")
            until("Next: press key 1,2  Lower: cd")
            keys("x", "x")
            until("All keys checked", "1 of 2 pass")
            keys("Escape")
            time.sleep(0.5)
            keys("Escape")  # lets the first go
            text = until("TALVO-EXIT=")
            if "TALVO-EXIT=1" not in text:  # a key failed
                sys.exit("talvo.exe --check did not end with 1:\n" + text)
            with open(os.path.join(folder, "report.csv")) as f:
                report = f.read()
            if report != ("row,col,level,expected,typed,result\n1,1,1,ab,ab,pass\n"
                          "1,2,1,cd,xx,fail\n"):
                sys.exit("the check's report:\n" + report)
        finally:
            subprocess.run(["tmux", "-L", SOCKET, "kill-server"], capture_output=True)


def main():
    for tool in ("tmux", "wine"):
        if shutil.which(tool) is None:
            print("skipped: %s is not installed" % tool)
            return 77
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(SOURCE, "examples/SAMPLE.KBD"), folder)
        start(folder, "SAMPLE.KBD")
        try:
            until("File  Keyboard  MSR-reader", "Define Keyboard Layout",
                  "│ Esc │ F1  │ F2  │", "Lower def:∙Esc∙", "TALVO V3.41 │ SAMPLE.KBD")
            # Programming through the keyboard interface says that Windows has none.
            keys("F10")
            until("Send using KBD", "OK    ▄    Cancel  ▄")
            keys("Down", "Down", "Down", "Down", "Enter")
            until("(/K) is not available on Windows:", "port (/1 to /4).")
            keys("Enter")
            until("╔═[■]═══════════════════════ Define Keyboard Layout")
            keys("M-F3")  # closes the layout window
            until("Define Keyboard Layout", present=False)
            # Ctrl-C is a key, which ends nothing (Wine's console signals it all the same).
            keys("C-c")
            # The DOS shell in the same console, and back.
            keys("M-f")
            until("DOS shell", "Exit    Alt+X")
            keys("d")
            until("Type exit to return to TALVO")
            keys("echo shell-ran", "Enter")
            until("\nshell-ran")
            keys("exit", "Enter")
            until("File  Keyboard  MSR-reader", "TALVO V3.41 │ SAMPLE.KBD")
            until("shell-ran", "Type exit", present=False)
            keys("F6")
            # The setup's keyboard type chosen, and the dialog drawn to its buttons.
            until("Keyboard Configure", "(•) ORVEK-E Preh Matrix", "OK    ▄  Cancel  ▄")
            keys("Enter")  # OK
            until("Keyboard Configure", present=False)
            keys("M-x")
            until("Quit ? Are you sure ?", "Yes    ▄   Cancel  ▄")
            keys("Enter")  # Yes
            text = until("TALVO-EXIT=")
            if "TALVO-EXIT=0" not in text:
                sys.exit("talvo.exe did not end with 0:\n" + text)
            rest = [line for line in text.splitlines() if line.strip()]
            if rest != ["TALVO-EXIT=0"]:
                sys.exit("the console was not given back blank:\n" + text)
        finally:
            subprocess.run(["tmux", "-L", SOCKET, "kill-server"], capture_output=True)
    check()
    print("talvo.exe showed the layout window and Keyboard Configure and ended with Alt-X; "
          "its check reported a key right and one wrong")
    return 0


sys.exit(main())
