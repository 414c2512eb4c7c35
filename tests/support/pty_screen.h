// A built program running in a pseudo-terminal, its screen kept by libvterm: the end-to-end
// screen tests read what a person would see and type what a person would type.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace talvo::test {

class PtyScreen {
  public:
    // How long the output must pause to count as quiet, and the program's lone-Esc time-out.
    static constexpr int kQuietMs = 40;
    static constexpr int kEscapeMs = 50;

    explicit PtyScreen(int rows = 25, int cols = 80);
    ~PtyScreen();
    PtyScreen(const PtyScreen&) = delete;
    PtyScreen& operator=(const PtyScreen&) = delete;

    void start(const std::string& executable, const std::vector<std::string>& args,
               const std::string& workingDirectory,
               const std::map<std::string, std::string>& environment = {});
    void send(std::string_view bytes);
    // Sends one key as a terminal does and waits until the program has taken it: until its
    // output has gone quiet. A lone Esc is told from the start of a sequence only after the
    // program's escape time-out, so the quiet wait after it is that much longer.
    void key(std::string_view bytes);
    // Reads the program's output until none has come for `quietMs` (or `timeoutMs` passed, or
    // the program closed its terminal).
    void settle(int quietMs = kQuietMs, int timeoutMs = 5000);
    // Reads the program's output for up to `ms` milliseconds.
    void pump(int ms);
    // Pumps until the condition holds; false after the time-out.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
    bool waitForText(std::string_view utf8, int timeoutMs = 5000);

    struct Cell {
        std::string text;  // UTF-8
        // Palette index 0 to 15 in the ANSI order, also where the program sent that VGA colour
        // as its xterm-256 index or its RGB value; -1 the default colour, -2 any other.
        int fg = -1;
        int bg = -1;
        bool blink = false;
        bool bold = false;
        // What the terminal shows, 0xRRGGBB, with the palette below for the 16 colours.
        std::uint32_t fgRgb = 0;
        std::uint32_t bgRgb = 0;
    };
    Cell cell(int row, int col) const;
    std::string line(int row) const;  // UTF-8, trailing blanks kept
    std::string text() const;         // every line, joined with '\n'
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // The terminal's own 16 colours (0xRRGGBB, ANSI order), as a terminal's theme sets them.
    void setPalette(const std::array<std::uint32_t, 16>& palette);
    // The VGA colours in the ANSI order, and two terminals' default palettes.
    static const std::array<std::uint32_t, 16> kVgaPalette;
    static const std::array<std::uint32_t, 16> kXtermPalette;
    static const std::array<std::uint32_t, 16> kKittyPalette;

    void resize(int rows, int cols);
    void signal(int sig);
    // Closes the terminal's far end, as a terminal window that is closed or a connection that
    // drops: the terminal hangs up.
    void hangUp();
    // Waits for the program to end; its exit code, 128 + signal, or -1 on time-out.
    int waitExit(int timeoutMs = 5000);
    bool running();
    pid_t pid() const { return pid_; }
    const std::string& rawOutput() const { return raw_; }

  private:
    void feed(const char* bytes, std::size_t n);

    int rows_, cols_;
    int master_ = -1;
    pid_t pid_ = -1;
    int exitCode_ = -1;
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    std::string raw_;
    std::string unfinished_;  // the start of a UTF-8 character whose rest has not come yet
};

}  // namespace talvo::test
