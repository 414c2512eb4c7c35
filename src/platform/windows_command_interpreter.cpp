// The DOS shell on Windows: the command interpreter that COMSPEC names (cmd.exe), in the same
// console, waited for. Ctrl-C and Ctrl-Break while it runs are the shell's: the program lets
// them pass.
#include <windows.h>

#include "platform/command_interpreter.h"
#include "platform/windows_text.h"

namespace talvo {
namespace {

BOOL WINAPI leaveToShell(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

}  // namespace

std::string interpreterPath(const Environment& environment) {
    if (auto v = environment.get("COMSPEC"); v && !v->empty()) return *v;
    if (auto root = environment.get("SystemRoot"); root && !root->empty())
        return *root + "\\System32\\cmd.exe";
    return "cmd.exe";
}

bool SystemCommandInterpreter::runShell() {
    const std::wstring path = windows::widen(interpreterPath(environment_));
    // The command line holds only the program's own name, quoted.
    std::wstring commandLine = L"\"" + path + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ::SetConsoleCtrlHandler(leaveToShell, TRUE);
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process);
    if (started) {
        ::CloseHandle(process.hThread);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::CloseHandle(process.hProcess);
    }
    ::SetConsoleCtrlHandler(leaveToShell, FALSE);
    return started != FALSE;
}

}  // namespace talvo
