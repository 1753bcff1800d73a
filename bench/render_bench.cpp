// The bytes and write calls of a full 80 x 25 repaint of varied cells, against the floor: the
// bytes of the glyphs, one colour change per run of one colour and one cursor move per jump.
// Target: one write per frame and at most 1.15 times the floor.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/code_page_437.h"
#include "base/utf8.h"
#include "screen/console.h"
#include "screen/glyphs.h"
#include "screen/renderer.h"
#include "screen/terminal_console.h"
#include "screen/terminal_sequences.h"
#include "support/frame_floor.h"

namespace zelto {
namespace {

using testing::floorBytes;
using testing::paintVariedCells;

constexpr double kTargetRatio = 1.15;

// The console's terminal: each frame is one write of the renderer's bytes.
class CountingDisplay final : public Display {
  public:
    void present(const ScreenModel& screen) override {
        std::string frame = renderer_.update(screen);
        if (frame.empty()) return;
        ++writes;
        bytes += frame.size();
    }
    void invalidate() override { renderer_.invalidate(TerminalGeometry{}); }

    std::size_t bytes = 0;
    int writes = 0;

  private:
    Renderer renderer_{TerminalGeometry{}};
};

void BM_FullRepaint(benchmark::State& state) {
    CountingDisplay display;
    TerminalConsole terminal(&display, nullptr);
    Console& console = terminal.console();
    paintVariedCells(console);
    std::size_t frames = 0;
    for (auto _ : state) {
        display.invalidate();
        terminal.flush();
        ++frames;
    }
    double bytesPerFrame = static_cast<double>(display.bytes) / static_cast<double>(frames);
    double writesPerFrame = static_cast<double>(display.writes) / static_cast<double>(frames);
    auto floor = static_cast<double>(floorBytes(console));
    state.counters["bytes"] = bytesPerFrame;
    state.counters["writes"] = writesPerFrame;
    state.counters["floor"] = floor;
    state.counters["ratio"] = bytesPerFrame / floor;
    if (writesPerFrame != 1.0 || bytesPerFrame > kTargetRatio * floor) {
        state.SkipWithError("the repaint misses its target: one write, at most 1.15 x the floor");
    }
}
BENCHMARK(BM_FullRepaint);

}  // namespace
}  // namespace zelto
