// The programs' system services on Windows: the wide command line in UTF-8, the console on
// standard output written in UTF-16 (so that no code page is changed), the files, the keys of
// a batch run, and no keyboard-interface devices.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/scripted_pc_keyboard.h"
#include "platform/system_services.h"
#include "platform/windows_text.h"

namespace talvo {

// Windows ends no program for a write to a closed pipe or past a size limit: the write fails.
void prepareProcess(bool) {
    // No "insert a disk" or "drive not ready" box when a name points at an empty drive: the
    // call fails and the program reports it.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // The standard streams carry the program's bytes as they are, as on Linux: no line end is
    // doubled (keys-file lines end in CR LF already) and a byte 1Ah does not end the input.
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

std::vector<std::string> commandLineParameters(int, char**) {
    // The wide command line: the C library's argv is in the ANSI code page.
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> out;
    if (!words) return out;
    for (int i = 1; i < count; ++i)
        out.push_back(windows::narrow(words[i]));
    ::LocalFree(words);
    return out;
}

std::unique_ptr<Console> makeStandardOutputConsole() {
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (out != INVALID_HANDLE_VALUE && out != nullptr && ::GetConsoleMode(out, &mode)) {
        // A console window: its text as UTF-16, whatever its code page. Until the console's
        // virtual-terminal output is taken on, it is written as a plain stream: each line
        // once, in its final form.
        return std::make_unique<TextConsole>(
            [out](std::string_view utf8) {
                const std::wstring text = windows::widen(utf8);
                DWORD written = 0;
                ::WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written,
                                nullptr);
            },
            false);
    }
    return std::make_unique<TextConsole>(
        [](std::string_view bytes) {
            std::fwrite(bytes.data(), 1, bytes.size(), stdout);
            std::fflush(stdout);
        },
        false);
}

std::string_view systemKeyboardInterfaceUnavailable() {
    return "The keyboard interface (/K) is not available on Windows: program the keyboard "
           "through a COM port (/1 to /4).";
}

std::unique_ptr<PcKeyboard> makeBatchKeyboard(Clock& clock, const Environment&) {
    // The console's keys are not read in batch mode yet, and nothing can send the PC keyboard
    // its typematic commands: the keyboard interface cannot program a keyboard here (a
    // simulated one, TALVO_KBD=sim, can).
    return std::make_unique<IdlePcKeyboard>(clock, systemKeyboardInterfaceUnavailable());
}

std::unique_ptr<PcKeyboard> openEvdevKeyboard(std::string, Clock&,
                                              std::function<void(const std::string&)> warn,
                                              PcKeyboard*) {
    if (warn) warn("TALVO_KBD=evdev: names a Linux input device; Windows has none");
    return nullptr;
}

}  // namespace talvo
