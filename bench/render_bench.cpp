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
#include "screen/terminal_sequences.h"

namespace zelto {
namespace {

constexpr double kTargetRatio = 1.15;

// A fixed pseudo-random sequence, so that every run paints the same screen.
class Sequence {
  public:
    unsigned next(unsigned limit) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) % limit;
    }

  private:
    std::uint32_t state_ = 2026;
};

// Rows of text in runs of one colour, 1 to 16 cells long: mostly letters, some blanks and
// some line-drawing and accented glyphs, in the colours a screen like the main screen uses.
void paintVariedCells(Console& console) {
    static constexpr int kForegrounds[] = {0, 1, 4, 7, 10, 14, 15};
    static constexpr int kBackgrounds[] = {0, 1, 7};
    Sequence random;
    for (int row = 1; row <= kRows; ++row) {
        console.moveCursor(row, 1);
        int column = 1;
        while (column <= kColumns) {
            console.setColour(kForegrounds[random.next(7)], kBackgrounds[random.next(3)]);
            int run = 1 + static_cast<int>(random.next(16));
            for (int cell = 0; cell < run && column <= kColumns; ++cell, ++column) {
                unsigned kind = random.next(10);
                unsigned char byte = kind < 6   ? static_cast<unsigned char>('a' + random.next(26))
                                     : kind < 8 ? ' '
                                     : kind < 9
                                         ? static_cast<unsigned char>(0xB0 + random.next(48))
                                         : static_cast<unsigned char>(0x80 + random.next(32));
                console.putCharacter(fromCodePage437(byte));
            }
        }
    }
}

std::size_t colourChangeBytes(const Colour& from, const Colour& to, bool first) {
    int foreground = to.foreground < 8 ? 30 + sequences::kAnsiOfPc[to.foreground]
                                       : 90 + sequences::kAnsiOfPc[to.foreground - 8];
    int background = 40 + sequences::kAnsiOfPc[to.background];
    bool foregroundChanges = first || from.foreground != to.foreground;
    bool backgroundChanges = first || from.background != to.background;
    std::string change = "\x1b[";
    if (foregroundChanges) change += std::to_string(foreground);
    if (foregroundChanges && backgroundChanges) change += ";";
    if (backgroundChanges) change += std::to_string(background);
    return change.size() + 1;
}

// The least a repaint can send: the glyphs, the changes of colour between runs (only the part
// that changes) and one cursor move to the start of every row and to the cursor's place.
std::size_t floorBytes(const Console& console) {
    std::size_t bytes = 0;
    Colour pen;
    bool first = true;
    for (int row = 1; row <= kRows; ++row) {
        bytes += sequences::moveTo(row, 1).size();
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = console.cells().at(row, column);
            bool same = !first && pen.foreground == cell.colour.foreground &&
                        pen.background == cell.colour.background;
            if (!same) bytes += colourChangeBytes(pen, cell.colour, first);
            pen = cell.colour;
            first = false;
            std::string glyph;
            appendUtf8(glyph, shownCharacter(cell.character));
            bytes += glyph.size();
        }
    }
    return bytes + sequences::moveTo(console.row(), kColumns).size();
}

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
    Console console;
    CountingDisplay display;
    console.attach(&display, nullptr);
    paintVariedCells(console);
    std::size_t frames = 0;
    for (auto _ : state) {
        display.invalidate();
        console.flush();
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
