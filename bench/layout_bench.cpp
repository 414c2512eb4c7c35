// The layout window: time of its first full draw (goal: under 1 ms, a small part of the first
// screen's 20 ms), a cursor move with a redraw of the unchanged view after it (goals: under
// 1 ms; under 100 bytes for the move, two key caps and the information panel's lines; none for
// the redraw), on the virtual terminal (which counts the bytes an ANSI terminal would get); and
// a key typed in the definition editor (below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "core/keyboard_setup.h"
#include "editor/pc_key_reader.h"
#include "goals.h"
#include "layout/layout_window.h"
#include "platform/key_codes.h"
#include "support/test_platform.h"
#include "tui/application.h"
#include "tui/terminal_keyboard.h"
#include "tui/virtual_terminal.h"

namespace {

using namespace talvo;

// A full setup: every key defined, so that every cell has a label.
void defineEveryKey(KeyboardSetup& s) {
    for (int n = 1; n <= kKeyCount; ++n)
        s.key(n).definition[0] = "\xF9K" + std::to_string(n) + "\xF9";
}

struct Screen {
    test::TestContext t{false};
    tui::VirtualTerminal vt{t.tp.clock};
    tui::Application app{vt};
    ShellMenu menu;
    // The editor reads its keys from the terminal, as the program's does.
    tui::TerminalKeyboard keyboard{vt};
    PcKeyReader keys{keyboard};
    SetupEditing editing{t.ctx};
    LayoutWindow* window = nullptr;
    Screen() {
        app.init();
        defineEveryKey(t.ctx.setup);
        app.flushScreen();
    }
    void open() {
        auto w = std::make_unique<LayoutWindow>(t.ctx, LayoutServices{keys, editing, menu});
        w->options |= tui::ofCentered;
        window = static_cast<LayoutWindow*>(app.insertWindow(std::move(w)));
        app.flushScreen();
    }
    ~Screen() {
        if (window) app.desktop()->remove(window).reset();
    }
};

void BM_LayoutFirstDraw(benchmark::State& state) {
    using Steady = std::chrono::steady_clock;
    Screen s;
    double totalUs = 0;
    for (auto _ : state) {
        const auto start = Steady::now();
        s.open();
        const double us = std::chrono::duration<double, std::micro>(Steady::now() - start).count();
        state.SetIterationTime(us / 1e6);
        totalUs += us;
        s.app.desktop()->remove(s.window).reset();
        s.window = nullptr;
        s.app.flushScreen();
    }
    bench::Goals()
        .atMost("time", totalUs / static_cast<double>(state.iterations()) / 1000, 1, "ms")
        .report(state);
}
BENCHMARK(BM_LayoutFirstDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LayoutCursorMove(benchmark::State& state) {
    Screen s;
    s.open();
    std::size_t bytes = 0;
    std::size_t unchanged = 0;
    std::int64_t moves = 0;
    bool right = true;
    const bench::LoopClock clock;
    for (auto _ : state) {
        const std::size_t before = s.vt.bytesSent();
        tui::Event e = tui::Event::key(right ? kbRight : kbLeft);
        right = !right;
        s.app.handleEvent(e);
        s.app.flushScreen();
        bytes += s.vt.bytesSent() - before;
        ++moves;
        const std::size_t again = s.vt.bytesSent();
        s.window->view()->drawView();
        s.app.flushScreen();
        unchanged += s.vt.bytesSent() - again;
    }
    state.counters["bytes_per_move"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(moves));
    state.counters["bytes_unchanged_redraw"] =
        benchmark::Counter(static_cast<double>(unchanged) / static_cast<double>(moves));
    bench::Goals()
        .atMost("time", clock.msPerIteration(state), 1, "ms")
        .atMost("bytes per move", static_cast<double>(bytes) / static_cast<double>(moves), 100)
        .atMost("bytes of an unchanged redraw",
                static_cast<double>(unchanged) / static_cast<double>(moves), 0)
        .report(state);
}
BENCHMARK(BM_LayoutCursorMove)->Unit(benchmark::kMicrosecond);

// A key typed in the definition editor, the way a user's key comes: its bytes through the
// terminal's input decoder, the terminal keyboard and the key capture, to the redrawn field.
// Each key is timed from its arrival to the screen presented with it. After each key nothing
// comes for a while, so that a wait on the way (a poll with a time-out, a pause) passes time on
// the virtual clock; that time is added to the figure, so that such a wait shows. Goals: under
// 100 us per key, no waiting, the field's update under 200 bytes.
void BM_EditorKeyEntry(benchmark::State& state) {
    constexpr int kKeys = 10;
    constexpr std::uint32_t kQuietMs = 100;  // after each key, till the next
    using Steady = std::chrono::steady_clock;
    Screen s;
    s.open();
    const auto cursor = s.window->view()->cursorKey();
    KeyEntry& key = s.t.ctx.setup.keyAt(cursor.row, cursor.column);
    const KeyEntry fresh = key;
    double busyUs = 0, waitedMs = 0, bytes = 0, iterationUs = 0;
    int timed = 0;
    // The key on its way: when it came, on both clocks, and the bytes sent before it.
    bool timing = false;
    Steady::time_point at;
    std::uint64_t virtualAt = 0;
    std::size_t sentAt = 0;
    s.vt.onPresent = [&](const tui::CellBuffer&) {
        if (!timing) return;
        timing = false;
        const double us = std::chrono::duration<double, std::micro>(Steady::now() - at).count();
        const auto waited = static_cast<double>(s.t.tp.clock.nowMs() - virtualAt);
        busyUs += us;
        waitedMs += waited;
        iterationUs += us + waited * 1000;
        bytes += static_cast<double>(s.vt.bytesSent() - sentAt);
        ++timed;
    };
    for (auto _ : state) {
        key = fresh;
        iterationUs = 0;
        s.vt.type("1");  // the Lower definition, from the key menu
        for (int i = 0; i < kKeys; ++i) {
            s.vt.action([&] {
                timing = true;
                virtualAt = s.t.tp.clock.nowMs();
                sentAt = s.vt.bytesSent();
                at = Steady::now();
            });
            s.vt.bytes("a");
            s.vt.pause(kQuietMs);
        }
        s.vt.key(kbEsc);
        tui::Event e = tui::Event::key(kbEnter);
        s.app.handleEvent(e);
        if (!s.vt.scriptDone()) {
            state.SkipWithError("the editor ended before its keys");
            break;
        }
        state.SetIterationTime(iterationUs / kKeys / 1e6);
    }
    s.vt.onPresent = nullptr;
    const double n = std::max(timed, 1);
    state.counters["busy_us_per_key"] = busyUs / n;
    state.counters["waited_ms_per_key"] = waitedMs / n;
    state.counters["bytes_per_key"] = bytes / n;
    bench::Goals()
        .atMost("time per key", (busyUs + waitedMs * 1000) / n, 100, "us")
        .atMost("waiting", waitedMs / n, 0, "ms")
        .atMost("bytes per key", bytes / n, 200)
        .report(state);
}
BENCHMARK(BM_EditorKeyEntry)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
