// The layout window: time of its first full draw, bytes sent for a cursor move and for a
// redraw of an unchanged view, on the virtual terminal (which counts the bytes an ANSI terminal
// would get).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/keyboard_setup.h"
#include "editor/key_reader.h"
#include "layout/layout_window.h"
#include "support/test_platform.h"
#include "tui/application.h"
#include "tui/key_codes.h"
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
    LayoutWindow* window = nullptr;
    Screen() {
        app.init();
        defineEveryKey(t.ctx.setup);
        app.flushScreen();
    }
    void open() {
        auto w = std::make_unique<LayoutWindow>(t.ctx, menu);
        w->options |= tui::ofCentered;
        window = static_cast<LayoutWindow*>(app.insertWindow(std::move(w)));
        app.flushScreen();
    }
    ~Screen() {
        if (window) app.desktop()->remove(window).reset();
    }
};

void BM_LayoutFirstDraw(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        s.open();
        state.PauseTiming();
        s.app.desktop()->remove(s.window).reset();
        s.window = nullptr;
        s.app.flushScreen();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayoutFirstDraw)->Unit(benchmark::kMicrosecond);

void BM_LayoutCursorMove(benchmark::State& state) {
    Screen s;
    s.open();
    std::size_t bytes = 0;
    std::size_t unchanged = 0;
    std::int64_t moves = 0;
    bool right = true;
    for (auto _ : state) {
        const std::size_t before = s.vt.bytesSent();
        tui::Event e = tui::Event::key(right ? tui::kbRight : tui::kbLeft);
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
}
BENCHMARK(BM_LayoutCursorMove)->Unit(benchmark::kMicrosecond);

// Keys for the definition editor that note the bytes sent before each read.
struct CountingKeys : KeyReader {
    tui::VirtualTerminal& vt;
    std::vector<std::size_t> sentAtRead;
    int left = 10;
    explicit CountingKeys(tui::VirtualTerminal& t) : vt(t) {}
    CapturedKey read(EditorMode) override {
        sentAtRead.push_back(vt.bytesSent());
        if (left-- <= 0) return {tui::kbEsc, "Esc"};
        return {static_cast<std::uint16_t>(0x1E61), "a"};
    }
    CapturedKey handedOver(std::uint16_t code, EditorMode) override { return {code, "a"}; }
    bool scrollLock() override { return false; }
};

// A key entered in the definition editor: the field line and the mode name are drawn again.
void BM_EditorKeyEntry(benchmark::State& state) {
    std::size_t bytes = 0, keys = 0;
    for (auto _ : state) {
        Screen s;
        s.open();
        CountingKeys counting(s.vt);
        s.window->view()->keyReader = &counting;
        s.vt.type("1");
        tui::Event e = tui::Event::key(tui::kbEnter);
        s.app.handleEvent(e);
        for (std::size_t i = 2; i < counting.sentAtRead.size(); ++i) {
            bytes += counting.sentAtRead[i] - counting.sentAtRead[i - 1];
            ++keys;
        }
    }
    state.counters["bytes_per_key"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(keys));
}
BENCHMARK(BM_EditorKeyEntry)->Unit(benchmark::kMicrosecond);

}  // namespace
