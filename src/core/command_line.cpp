#include "core/command_line.h"

#include "core/last_file.h"
#include "core/strings.h"

namespace talvo {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The DOS switches the parameter `p` (upper case) matches, applied; one parameter may match
// more than one (/Q=5 is /Q= and /Q). False when it matches none.
bool applySwitches(const std::string& p, RunOptions& options) {
    bool matched = false;
    if (p == "/1" || p == "/2" || p == "/3" || p == "/4") {
        options.linkPort = static_cast<std::uint8_t>(p[1] - '0');
        options.commandLinePort = options.linkPort;
        matched = true;
    }
    if (p == "/5" || p == "/KBD" || p == "/K") {
        options.linkPort = 5;
        options.commandLinePort = options.linkPort;
        matched = true;
    }
    if (startsWith(p, "/I=")) {
        options.keysFileName = p.substr(3);
        matched = true;
    }
    if (startsWith(p, "/Q=")) {
        std::int16_t value = 0;
        const bool ok = strToInt(p.substr(3), value);
        options.waitSeconds = (!ok || value == 0) ? std::int16_t{15} : value;
        options.quietMode = true;
        matched = true;
    }
    if (startsWith(p, "/Q")) {
        options.quietMode = true;
        matched = true;
    }
    if (startsWith(p, "/DBG")) {
        options.debugLog = true;
        matched = true;
    }
    if (p == "/B") {
        options.batchMode = true;
        matched = true;
    }
    return matched;
}

// --report FILE or --report=FILE at parameters[i] (i moves past FILE); false without a name.
bool takeReportName(const std::vector<std::string>& parameters, std::size_t& i,
                    RunOptions& options) {
    // The file name keeps its case: it names a file of the host.
    const std::string& raw = parameters[i];
    std::string name = raw.size() > 8 ? raw.substr(9) : std::string();
    if (raw.size() == 8 && i + 1 < parameters.size()) name = parameters[++i];
    if (name.empty()) return false;
    options.reportFileName = name;
    return true;
}

// The setup file: a parameter that is no switch; one that begins with '/' and holds a further
// '/' is an absolute POSIX path. False for anything else.
bool takeSetupName(const std::string& p, FileNameText& setupFileName) {
    if (p[0] == '/' && p.find('/', 1) == std::string::npos) return false;
    setupFileName = defaultExtension(p, kSetupExtension);
    return true;
}

}  // namespace

CommandLineAction parseCommandLine(const std::vector<std::string>& parameters, RunOptions& options,
                                   FileNameText& setupFileName) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& raw = parameters[i];
        if (raw.empty()) continue;  // DOS never delivers an empty parameter
        // A parameter holds at most 255 characters, as DOS delivers it.
        const std::string p = upperStr(std::string_view(raw).substr(0, kMaxString));
        const bool matched = applySwitches(p, options);
        if (p == "/?" || p == "?" || p == "--HELP" || p == "-H")
            return CommandLineAction::showUsage;
        if (p == "--VERSION") return CommandLineAction::showVersion;
        if (p == "--CHECK") {
            options.checkMode = true;
        } else if (p == "--REPORT" || startsWith(p, "--REPORT=")) {
            if (!takeReportName(parameters, i, options)) return CommandLineAction::showUsage;
        } else if (!matched && !takeSetupName(p, setupFileName)) {
            return CommandLineAction::showUsage;
        }
    }
    return CommandLineAction::run;
}

const std::vector<std::string>& usageLines() {
    static const std::vector<std::string> lines = {
        "",
        "",
        "TALVO Usage:",
        "",
        "  TALVO [setup_file] [/I=keys_file] [/comno] [/K] [/KBD] [/B] [/Q] [/?]",
        "",
        "  setup_file - file of keyboard definitions",
        "  /I=keys_file - Keys definition ASCII file input",
        "  /comno - 1 to 4 (com1 to com4)",
        "  /K   - use keyboard interface for programming.",
        "  /KBD - same as /K (use keyboard interface for programming).",
        "  /B - batch mode - programs the keyboard and returns to DOS",
        "  /Q=sec   - Quiet mode (no messages) / sec=no. of seconds to wait.",
        "  /? - shows this help message",
        "",
        "Keys definition ASCII file line format: row,col,level,key_definition_text",
        "",
        " row   - line of key (1 to 7)",
        " col   - column of key (1 to 12)",
        " level - key level (1 to 3)  1=lower def, 2=key Func1 def, 3=key Func2 def",
        " text  - key definition. Command keys are in brackets:",
        "",
        "         example:  [F1]123456[Enter]",
        "",
        "         Note: for left bracket use [[",
    };
    return lines;
}

std::string linkName(int link) {
    if (link >= 1 && link <= 4) return "COM" + std::to_string(link);
    if (link == 5) return "KBD";
    return std::string("Invalid COM") + static_cast<char>(48 + link);
}

}  // namespace talvo
