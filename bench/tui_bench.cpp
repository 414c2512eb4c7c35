// Speed and output size of the text-mode framework and of the interactive program's screen:
// bytes and frames (one write each) sent to the terminal per screen update and time per event,
// on the virtual terminal, which counts the bytes an ANSI terminal with xterm's features would
// get. bench/run-interactive measures the built program in a pseudo-terminal. Each benchmark
// states its goals; an event is to be handled and its screen update encoded well within a
// display frame (goal: under 100 us).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/keyboard_setup.h"
#include "core/setup_file.h"
#include "core/startup.h"
#include "goals.h"
#include "support/test_platform.h"
#include "ui/interactive_program.h"

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/input_decoder.h"
#include "platform/key_codes.h"
#include "tui/application.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/menu_box.h"
#include "tui/terminal_profile.h"
#include "tui/virtual_terminal.h"

namespace {

using namespace talvo::tui;
using namespace talvo::key_codes;

class BenchApp : public Application {
  public:
    using Application::Application;
    std::unique_ptr<MenuBar> initMenuBar(const Rect& r) override {
        Menu file{{menuItem("~N~ew", 30), menuItem("~O~pen...", 31, kbF3, 0, "F3"),
                   menuItem("~S~ave", 32, kbF2, 0, "F2"), menuItem("S~a~ve as...", 33), menuLine(),
                   menuItem("~C~hange dir...", 35), menuItem("~D~OS shell", 36),
                   menuItem("E~x~it", 100, kbAltX, 0, "Alt+X")}};
        Menu m{{subMenu("~F~ile", 1100, file), menuItem("~T~est-window", 111, kbF7)}};
        return std::make_unique<MenuBar>(r, std::move(m));
    }
};

Menu keyMenu() {
    return Menu{{menuItem("~1~. Key Lower definition", 170),
                 menuItem("~2~. Key Upper 1 def (Func1+Key)", 171),
                 menuItem("~3~. Key Upper 2 def (Func2+Key)", 172),
                 menuItem("~4~. Func 1 Key", 173), menuItem("~5~. Func 2 Key", 174),
                 menuItem("~6~. Func 1 Toggle Key", 175)}};
}

// A key press moving the highlight of a menu box by one item (goal: under 150 bytes, the two
// items' lines).
void BM_MenuHighlightMove(benchmark::State& state) {
    talvo::VirtualClock clock;
    VirtualTerminal term(clock);
    BenchApp app(term);
    app.init();
    Menu menu = keyMenu();
    constexpr int kKeys = 60;
    std::size_t bytes = 0;
    int events = 0;
    const talvo::bench::LoopClock loop;
    for (auto _ : state) {
        MenuBox box(Rect(28, 6, 55, 14), menu);
        std::size_t start = 0;
        term.action([&] { start = term.bytesSent(); });
        for (int i = 0; i < kKeys; ++i)
            term.key(kbDown);
        term.action([&] { bytes += term.bytesSent() - start; });
        term.key(kbEsc);
        app.execView(&box);
        events += kKeys + 1;
    }
    state.counters["bytes_per_key"] = benchmark::Counter(
        static_cast<double>(bytes) / static_cast<double>(state.iterations() * kKeys));
    // Seconds per event (the time of a key press reaching the box and the screen updated).
    state.counters["time_per_event"] = benchmark::Counter(
        static_cast<double>(events), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    talvo::bench::Goals()
        .atMost("time per event", loop.usPerIteration(state) / (kKeys + 1), 100, "us")
        .atMost("bytes per key",
                static_cast<double>(bytes) / static_cast<double>(state.iterations() * kKeys), 150)
        .report(state);
}
BENCHMARK(BM_MenuHighlightMove)->Unit(benchmark::kMicrosecond);

// Opening and closing a menu box, against what its own area costs: the UTF-8 bytes of the
// cells the box and its shadow cover, sent once (goals: each at most that, both under 100 us).
void BM_MenuOpenClose(benchmark::State& state) {
    talvo::VirtualClock clock;
    VirtualTerminal term(clock);
    BenchApp app(term);
    app.init();
    app.flushScreen();
    Menu menu = keyMenu();
    const Rect r = MenuBox::boundsFor(Rect(28, 6, 55, 14), menu);
    std::size_t opened = 0, closed = 0, area = 0;
    const talvo::bench::LoopClock loop;
    for (auto _ : state) {
        const std::size_t before = term.bytesSent();
        std::size_t mid = 0;
        MenuBox box(Rect(28, 6, 55, 14), menu);
        term.action([&] {
            mid = term.bytesSent();
            if (area == 0) {
                std::string glyphs;
                for (int y = r.a.y; y < r.b.y + 1; ++y)
                    for (int x = r.a.x; x < r.b.x + 2; ++x)
                        talvo::cp437::appendUtf8(glyphs, term.cells().at(x, y).ch);
                area = glyphs.size();
            }
        });
        term.key(kbEsc);
        app.execView(&box);
        app.flushScreen();  // the frame the next wait would send
        opened += mid - before;
        closed += term.bytesSent() - mid;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["bytes_open"] = benchmark::Counter(static_cast<double>(opened) / n);
    state.counters["bytes_close"] = benchmark::Counter(static_cast<double>(closed) / n);
    state.counters["area_bytes"] = benchmark::Counter(static_cast<double>(area));
    talvo::bench::Goals()
        .atMost("time", loop.usPerIteration(state), 100, "us")
        .atMost("bytes to open", static_cast<double>(opened) / n, static_cast<double>(area))
        .atMost("bytes to close", static_cast<double>(closed) / n, static_cast<double>(area))
        .report(state);
}
BENCHMARK(BM_MenuOpenClose)->Unit(benchmark::kMicrosecond);

// A typed character reaching the focused input line of a dialog, and the screen updated (goal:
// under 50 bytes per key, the character and the cursor).
void BM_KeyToInputLine(benchmark::State& state) {
    talvo::VirtualClock clock;
    VirtualTerminal term(clock);
    BenchApp app(term);
    app.init();
    constexpr int kKeys = 40;
    std::size_t bytes = 0;
    const talvo::bench::LoopClock loop;
    for (auto _ : state) {
        Dialog d(Rect(0, 0, 60, 10), "Bench");
        d.options |= ofCentered;
        auto* line = d.insert(std::make_unique<InputLine>(Rect(3, 2, 40, 3), 200));
        d.insert(std::make_unique<Button>(Rect(3, 5, 13, 7), "O~K~", cmdOK, bfDefault));
        (void)line;
        std::size_t start = 0;
        term.action([&] { start = term.bytesSent(); });
        for (int i = 0; i < kKeys; ++i)
            term.key(0x1E61);
        term.action([&] { bytes += term.bytesSent() - start; });
        term.key(kbEsc);
        app.executeDialog(d);
    }
    state.counters["bytes_per_key"] = benchmark::Counter(
        static_cast<double>(bytes) / static_cast<double>(state.iterations() * kKeys));
    state.counters["time_per_event"] =
        benchmark::Counter(static_cast<double>(state.iterations() * (kKeys + 1)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    talvo::bench::Goals()
        .atMost("time per event", loop.usPerIteration(state) / (kKeys + 1), 100, "us")
        .atMost("bytes per key",
                static_cast<double>(bytes) / static_cast<double>(state.iterations() * kKeys), 50)
        .report(state);
}
BENCHMARK(BM_KeyToInputLine)->Unit(benchmark::kMicrosecond);

// The interactive program on a setup, as a user works with it: bytes and frames for the first
// screen (the layout window included), opening the File menu, moving its highlight, closing
// it (two Esc), a cursor move in the layout window and a resize to 100 x 30. Goals: the first
// screen in two frames (before the start-up pause and after it) and at most 4.5 KB, the resized
// screen at most that for its larger area, and one frame per key for everything else.
void BM_ProgramScreen(benchmark::State& state) {
    struct Figure {
        const char* name;
        int maxFrames;
        double maxBytes = 0;  // 0: no goal for the bytes
        std::size_t bytes = 0;
        int frames = 0;
    };
    constexpr double kFirstScreenBytes = 4500;
    std::vector<Figure> figures = {{"first_screen", 2, kFirstScreenBytes},
                                   {"menu_open", 1},
                                   {"highlight_move", 1},
                                   {"menu_close", 2},
                                   {"layout_move", 1},
                                   {"resize", 1, kFirstScreenBytes * (100 * 30) / (80 * 25)}};
    for (auto _ : state) {
        talvo::test::TestContext t{false};
        VirtualTerminal vt{t.tp.clock};
        talvo::KeyboardSetup setup;
        setup.newSetup();
        setup.options.keyboardType = talvo::KeyboardType::preh;
        t.tp.dir.write("X.KBD", talvo::encodeSetupFile(setup));
        talvo::StartupParts parts;
        parts.createApplication = [&](talvo::Context& c) {
            return std::make_unique<talvo::InteractiveProgram>(c, vt,
                                                               talvo::PcKeyboardFrom::context);
        };
        std::size_t bytes = 0;
        int frames = 0;
        auto mark = [&](std::size_t i) {
            vt.action([&, i] {
                figures[i].bytes += vt.bytesSent() - bytes;
                figures[i].frames += vt.presents() - frames;
                bytes = vt.bytesSent();
                frames = vt.presents();
            });
        };
        mark(0);
        vt.key(altKeyCode('F'));
        mark(1);
        vt.key(kbDown);
        mark(2);
        vt.keys({kbEsc, kbEsc});
        mark(3);
        vt.key(kbRight);
        mark(4);
        vt.action([&] { vt.resize(100, 30); });
        mark(5);
        vt.keys({kbAltX, kbEnter});
        benchmark::DoNotOptimize(talvo::runTalvo(t.ctx, {"X"}, parts));
    }
    const auto n = static_cast<double>(state.iterations());
    talvo::bench::Goals goals;
    for (const Figure& f : figures) {
        const double bytes = static_cast<double>(f.bytes) / n;
        const double frames = static_cast<double>(f.frames) / n;
        state.counters[std::string(f.name) + "_bytes"] = benchmark::Counter(bytes);
        state.counters[std::string(f.name) + "_frames"] = benchmark::Counter(frames);
        goals.atMost(std::string(f.name) + " frames", frames, f.maxFrames);
        if (f.maxBytes > 0) goals.atMost(std::string(f.name) + " bytes", bytes, f.maxBytes);
    }
    goals.report(state);
}
BENCHMARK(BM_ProgramScreen)->Unit(benchmark::kMicrosecond);

// The terminals the first screen is measured for, as the program tells them.
struct TerminalCase {
    const char* name;
    TerminalEnvironment environment;
    TerminalAnswers answers;
    bool goal;  // the first screen should be at most 4.5 KB (terminals that can repeat)
};
const TerminalCase kTerminals[] = {
    {"xterm", {.term = "xterm-256color"}, {64, ""}, true},
    {"tmux", {.term = "tmux-256color", .tmux = true}, {1, "tmux 3.3a"}, true},
    {"linux console", {.term = "linux"}, {6, ""}, false},
    {"GNU screen", {.term = "screen", .screen = true}, {1, ""}, false},
    {"kitty, 24-bit", {.term = "xterm-kitty", .colorTerm = "truecolor"}, {62, ""}, true},
};

// The interactive program on the bundled sample, on a virtual terminal with `features`: the
// screen once its layout window shows, and the bytes sent until then (the menu bar, desktop and
// status line that show before the start-up pause included).
struct FirstScreen {
    CellBuffer cells;
    std::size_t bytes = 0;
};
FirstScreen firstScreen(TerminalFeatures features) {
    std::ifstream in(TALVO_SOURCE_DIR "/examples/SAMPLE.KBD", std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    talvo::test::TestContext t{false};
    VirtualTerminal vt{t.tp.clock};
    vt.setFeatures(features);
    t.tp.dir.write("SAMPLE.KBD", sample);
    talvo::StartupParts parts;
    parts.createApplication = [&](talvo::Context& c) {
        return std::make_unique<talvo::InteractiveProgram>(c, vt, talvo::PcKeyboardFrom::context);
    };
    FirstScreen first;
    vt.action([&] {
        first.cells = vt.cells();
        first.bytes = vt.bytesSent();
    });
    vt.keys({kbAltX, kbEnter});
    talvo::runTalvo(t.ctx, {"SAMPLE"}, parts);
    return first;
}

// The first screen of the sample, its layout window, sent whole (as at start-up, after a
// resume or a resize) to each terminal with what it takes; `with_desktop_bytes` counts all the
// program sends until the layout window shows, the desktop of the start-up pause included.
// Goal: at most 4.5 KB each where the terminal can repeat a character (tmux 3.3a repeats only
// ASCII ones, so the desktop's 1,840 shade cells during the pause go out 3 bytes each there).
void BM_FullScreen(benchmark::State& state) {
    const TerminalCase& terminal = kTerminals[state.range(0)];
    const TerminalFeatures features = terminalFeatures(terminal.environment, terminal.answers);
    const FirstScreen first = firstScreen(features);
    std::size_t bytes = 0;
    for (auto _ : state) {
        ScreenEncoder enc;
        enc.setFeatures(features);
        bytes = enc.encode(first.cells, {}).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = benchmark::Counter(static_cast<double>(bytes));
    state.counters["with_desktop_bytes"] = benchmark::Counter(static_cast<double>(first.bytes));
    if (!terminal.goal) {
        state.SetLabel(std::string(terminal.name) + " (no goal: it repeats nothing)");
        return;
    }
    talvo::bench::Goals()
        .atMost(std::string(terminal.name) + " layout window", static_cast<double>(bytes), 4608,
                "bytes")
        .atMost("first screen", static_cast<double>(first.bytes), 4608, "bytes")
        .report(state);
}
BENCHMARK(BM_FullScreen)->DenseRange(0, std::size(kTerminals) - 1)->Unit(benchmark::kMicrosecond);

// Decoding terminal input (goal: under 0.1 us a byte, 10 MB/s, far beyond any terminal's
// input).
void BM_DecodeInput(benchmark::State& state) {
    const std::string bytes = "abc\x1b[A\x1b[1;5P\x1b[<0;10;5M\x1b[<0;10;5m\x1b[97;2u\x1b[57441;2u";
    const talvo::bench::LoopClock loop;
    for (auto _ : state) {
        talvo::InputDecoder d;
        d.feed(bytes, 0);
        InputEvent e;
        int n = 0;
        while (d.next(e))
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    talvo::bench::Goals()
        .atMost("time per byte", loop.usPerIteration(state) / static_cast<double>(bytes.size()),
                0.1, "us")
        .report(state);
}
BENCHMARK(BM_DecodeInput);

}  // namespace
