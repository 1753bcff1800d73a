// What painting the main screen and the menu sends to a UTF-8 terminal, against the least it
// could send; and the CPU an idle menu uses while it waits for a key.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "base/text_line.h"
#include "base/utf8.h"
#include "screen/console.h"
#include "screen/glyphs.h"
#include "screen/main_screen.h"
#include "screen/renderer.h"
#include "screen/tagline_menu.h"
#include "screen/terminal_console.h"
#include "screen/terminal_sequences.h"
#include "tagline/picker.h"

namespace zelto {
namespace {

constexpr double kMostOverFloor = 1.15;

// Collects what the console would write, one string per flush.
class CapturingDisplay final : public Display {
  public:
    CapturingDisplay() : renderer_(TerminalGeometry{kRows, kColumns, true}) {}
    void present(const ScreenModel& screen) override {
        bytes += renderer_.update(screen);
        ++writes;
    }
    void invalidate() override {}

    std::string bytes;
    int writes = 0;

  private:
    Renderer renderer_;
};

// The least any renderer must send for the screen: every cell's glyph, one colour change per
// run of one colour in reading order, one cursor move at the start of each row and one to put
// the cursor where it rests.
std::size_t floorBytes(const Console& screen) {
    std::size_t bytes = 0;
    bool first = true;
    Colour pen;
    for (int row = 1; row <= kRows; ++row) {
        bytes += sequences::moveTo(row, 1).size();
        for (int column = 1; column <= kColumns; ++column) {
            const Cell& cell = screen.cells().at(row, column);
            if (first || !(cell.colour == pen)) {
                bytes += sequences::colours(cell.colour.foreground, cell.colour.background).size();
                pen = cell.colour;
                first = false;
            }
            std::string glyph;
            appendUtf8(glyph, shownCharacter(cell.character));
            bytes += glyph.size();
        }
    }
    bytes += sequences::moveTo(screen.row(), screen.column()).size();
    return bytes;
}

constexpr std::string_view kSixtyCharacters =
    "A tagline of exactly sixty characters, to fill the field...";

void paintFirstScreen(TerminalConsole& terminal, const TextLine& tagline) {
    drawMainScreen(terminal.console());
    paintMenu(terminal.console(), tagline);
    terminal.flush();
}

void BM_MainScreenAndFirstMenu(benchmark::State& state) {
    const TextLine tagline = TextLine::fromCp437(Cp437Text(kSixtyCharacters));
    std::size_t sent = 0, least = 0;
    int writes = 0;
    for (auto _ : state) {
        CapturingDisplay display;
        TerminalConsole terminal(&display, nullptr);
        paintFirstScreen(terminal, tagline);
        sent = display.bytes.size();
        writes = display.writes;
        least = floorBytes(terminal.console());
        benchmark::DoNotOptimize(display.bytes.data());
    }
    double ratio = static_cast<double>(sent) / static_cast<double>(least);
    state.counters["bytes"] = static_cast<double>(sent);
    state.counters["floor"] = static_cast<double>(least);
    state.counters["ratio"] = ratio;
    state.counters["writes"] = writes;
    if (ratio > kMostOverFloor) state.SkipWithError("more than 1.15 times the floor");
    if (writes != 1) state.SkipWithError("not one write");
}
BENCHMARK(BM_MainScreenAndFirstMenu);

// Another tagline on offer: only the menu's cells change.
void BM_MenuRepaint(benchmark::State& state) {
    CapturingDisplay display;
    TerminalConsole terminal(&display, nullptr);
    paintFirstScreen(terminal, TextLine::fromCp437(Cp437Text(kSixtyCharacters)));
    std::size_t before = display.bytes.size();
    bool flip = false;
    for (auto _ : state) {
        const TextLine tagline = TextLine::fromCp437(
            Cp437Text(flip ? "Short one" : "A somewhat longer tagline on offer now"));
        flip = !flip;
        paintMenu(terminal.console(), tagline);
        terminal.flush();
    }
    state.counters["bytes_per_repaint"] = static_cast<double>(display.bytes.size() - before) /
                                          static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuRepaint);

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

double milliseconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_usec) / 1000.0;
}

// A zelto waiting in its menu, keys from a pipe that stays open and silent, no terminal: its
// CPU time over five seconds of waiting, start-up included; the target is under 1%.
void BM_IdleMenuCpu(benchmark::State& state) {
    constexpr int kIdleMilliseconds = 5000;
    char pattern[] = "/tmp/zelto-idle-XXXXXX";
    std::filesystem::path directory = mkdtemp(pattern);
    writeText(directory / "EDITOR.ZL", "true\r\n");
    writeText(directory / "SIGNTURE.ZL", "Signature\r\n");
    writeText(directory / "TAGLINES.ZL", "A tagline\r\n");
    writeText(directory / "msg.txt", "Hello\r\n");
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        int keys[2];
        if (pipe(keys) != 0) state.SkipWithError("no pipe");
        auto started = std::chrono::steady_clock::now();
        pid_t child = fork();
        if (child == 0) {
            setsid();
            dup2(keys[0], 0);
            int nothing = open("/dev/null", O_WRONLY);
            dup2(nothing, 1);
            close(keys[0]);
            close(keys[1]);
            if (chdir(directory.c_str()) != 0) _exit(127);
            execl(ZELTO_BINARY, ZELTO_BINARY, "msg.txt", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(keys[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMilliseconds));
        close(keys[1]);  // the input ends and the menu ends the run
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                   .count();
        cpu = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    }
    std::filesystem::remove_all(directory);
    state.counters["cpu_ms"] = cpu;
    state.counters["wall_ms"] = wall;
    state.counters["cpu_share"] = cpu / wall;
    state.counters["under_1_percent"] = cpu / wall < 0.01 ? 1 : 0;
    if (cpu / wall >= 0.01) state.SkipWithError("an idle menu used 1% or more of the CPU");
}
BENCHMARK(BM_IdleMenuCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zelto
