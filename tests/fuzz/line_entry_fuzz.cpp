// The line entry on a fuzzer-made key script, started anywhere on the screen. At every key it
// waits for, the cursor must stand on the screen (never wrap-pending); the entry it gives must
// hold at most 255 characters. The cell model's bounds are checked by the library's assertions
// in this build, so a cell outside rows 1-25 cannot be written unnoticed.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "base/code_page_437.h"
#include "base/failure.h"
#include "fuzz_support.h"
#include "screen/console.h"
#include "screen/line_entry.h"
#include "screen/terminal_console.h"

namespace zelto::fuzzing {
namespace {

constexpr std::size_t kMostEntryCharacters = 255;
constexpr unsigned char kBreakScan = 0xFF, kRepaintScan = 0xFE;

void checkCursor(const Console& screen) {
    require(screen.row() >= 1 && screen.row() <= kRows, "the cursor row is on the screen");
    require(screen.column() >= 1 && screen.column() <= kColumns,
            "the cursor column is on the screen, never wrap-pending");
}

// The script's keys, then the end of the input; checks the console at every wait.
class ScriptKeys final : public KeySource {
  public:
    explicit ScriptKeys(std::string_view script) {
        while (!script.empty()) {
            auto byte = static_cast<unsigned char>(script[0]);
            script.remove_prefix(1);
            if (byte != 0 || script.empty()) {
                events_.push_back(
                    KeyEvent{KeyEvent::Kind::Key, Key::character(fromCodePage437(byte)), {}});
                continue;
            }
            events_.push_back(scanEvent(static_cast<unsigned char>(script[0])));
            script.remove_prefix(1);
        }
        events_.push_back(KeyEvent{KeyEvent::Kind::Key, kEnterKey, {}});
    }

    // The console checked at every wait.
    void watch(const Console& screen) { screen_ = &screen; }

    KeyEvent next() override {
        if (screen_ != nullptr) checkCursor(*screen_);
        if (events_.empty()) return KeyEvent{KeyEvent::Kind::InputEnded, {}, {}};
        KeyEvent event = events_.front();
        events_.pop_front();
        return event;
    }
    void discardTypeAhead() override { events_.clear(); }

  private:
    // A 0 byte and the one after it: Ctrl-Break, a repaint, or the key of that scan code.
    static KeyEvent scanEvent(unsigned char scan) {
        if (scan == kBreakScan) return KeyEvent{KeyEvent::Kind::Break, {}, {}};
        if (scan == kRepaintScan) return KeyEvent{KeyEvent::Kind::Repaint, {}, {}};
        return KeyEvent{KeyEvent::Kind::Key, Key::named(pcKeyOfScanCode(scan)), {}};
    }

    const Console* screen_ = nullptr;
    std::deque<KeyEvent> events_;
};

// Where the entry starts: a row and a column, and whether a glyph was just written into
// column 80 so that the cursor is wrap-pending.
void placeStart(Console& screen, std::string_view start) {
    int row = 1 + static_cast<unsigned char>(start[0]) % kRows;
    int column = 1 + static_cast<unsigned char>(start[1]) % kColumns;
    bool wrapPending = (static_cast<unsigned char>(start[2]) & 1u) != 0;
    screen.setColour(15, 1);
    if (wrapPending) {
        screen.moveCursor(row, kColumns);
        screen.printText(TextLine::fromCp437(Cp437Text("#")));
    } else {
        screen.moveCursor(row, column);
    }
    screen.setColour(14, 1);
}

}  // namespace
}  // namespace zelto::fuzzing

// Three bytes place the start; the rest is the key script, in which a 0 byte takes the next
// byte as a scan code.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelto;
    using namespace zelto::fuzzing;
    if (size < 3) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    ScriptKeys keys(input.substr(3));
    TerminalConsole terminal(nullptr, &keys);
    Console& screen = terminal.console();
    keys.watch(screen);
    placeStart(screen, input);
    try {
        TextLine entry = readLine(terminal, TextForm::Dos);
        require(entry.length() <= kMostEntryCharacters, "the entry holds at most 255 characters");
        checkCursor(screen);
    } catch (const RunFailure&) {
        // Ctrl-C, Ctrl-Break or the end of the script ended the entry.
    }
    return 0;
}
