#include "screen/terminal_console.h"

#include <deque>
#include <optional>
#include <utility>

#include "platform/environment.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "screen/console.h"
#include "screen/key_decoder.h"
#include "screen/renderer.h"
#include "screen/terminal_sequences.h"

namespace zelto {
namespace {

constexpr int kDefaultEscDelay = 50;
constexpr int kCursorReportWait = 300;
constexpr int kCursorReportTries = 16;
constexpr std::size_t kReadChunk = 512;

TerminalGeometry currentGeometry() {
    auto size = platform::terminalSize();
    return TerminalGeometry{size.rows, size.columns, platform::terminalIsUtf8()};
}

class TerminalDisplay final : public Display {
  public:
    TerminalDisplay() : renderer_(currentGeometry()) {}

    void present(const ScreenModel& screen) override {
        std::string bytes = renderer_.update(screen);
        platform::writeTerminal(bytes);
        platform::setRestoreSequence(renderer_.releaseSequence(true));
    }

    void invalidate() override { renderer_.invalidate(currentGeometry()); }

    void release(const ScreenModel& screen, bool placeCursor, bool resetShape) {
        platform::writeTerminal(renderer_.release(screen, placeCursor, resetShape));
    }

  private:
    Renderer renderer_;
};

// Keys from standard input: decoded when it is the terminal, one byte per key otherwise.
class TerminalKeyboard final : public KeySource {
  public:
    TerminalKeyboard()
        : decodes_(platform::standardInputIsTerminal()),
          decoder_(platform::terminalIsUtf8()),
          escDelay_(platform::environmentNumber("ESCDELAY", kDefaultEscDelay)) {}

    KeyEvent next(bool wait) override {
        for (;;) {
            if (auto event = pendingEvent()) return *event;
            if (auto key = takeKey()) return KeyEvent{KeyEvent::Kind::Key, *key};
            if (ended_) return KeyEvent{KeyEvent::Kind::InputEnded, {}};
            bool timed = decoder_.waitingForMore();
            int timeout = timed ? escDelay_ : (wait ? -1 : 0);
            auto result = platform::waitForInput(platform::keyboardDescriptor(), timeout);
            if (result == platform::WaitResult::Timeout) {
                if (!timed) return KeyEvent{KeyEvent::Kind::NoKey, {}};
                decoder_.timedOut();
            } else if (result == platform::WaitResult::Ready) {
                readMore();
            }
        }
    }

    void discardTypeAhead() override {
        typedAhead_.clear();
        if (!decodes_) return;
        decoder_.clear();
        platform::discardTerminalInput();
    }

    // Asks the terminal where its cursor stands. Keys typed meanwhile are kept.
    std::optional<std::pair<int, int>> askCursorPosition() {
        if (platform::replyDescriptor() < 0) return std::nullopt;
        platform::writeTerminal(sequences::kAskCursorPosition);
        bool sameDevice = decodes_;
        KeyDecoder replies(false);
        KeyDecoder& decoder = sameDevice ? decoder_ : replies;
        int descriptor = sameDevice ? platform::keyboardDescriptor() : platform::replyDescriptor();
        decoder.expectCursorReport(true);
        for (int tries = 0; tries < kCursorReportTries; ++tries) {
            while (auto input = decoder.next()) {
                if (input->kind == DecodedInput::Kind::CursorReport) {
                    return std::make_pair(input->row, input->column);
                }
                if (sameDevice) typedAhead_.push_back(input->key);
            }
            auto result = platform::waitForInput(descriptor, kCursorReportWait);
            if (result == platform::WaitResult::Timeout) break;
            if (result == platform::WaitResult::Signal) {
                // The signals stay pending for the run to take; only the wake-up is quieted, or
                // every further wait would return at once and the report would be lost.
                platform::quietSignalWake();
                continue;
            }
            char buffer[kReadChunk];
            std::size_t count = platform::readInput(descriptor, buffer, sizeof buffer);
            if (count == 0) break;
            decoder.feed(std::string_view(buffer, count));
        }
        decoder.expectCursorReport(false);
        return std::nullopt;
    }

  private:
    std::optional<KeyEvent> pendingEvent() {
        unsigned signals = platform::takePendingSignals();
        repaint_ = repaint_ || (signals & platform::kSignalRepaint);
        break_ = break_ || (signals & platform::kSignalBreak);
        if (signals & platform::kSignalTerminate) return KeyEvent{KeyEvent::Kind::Terminate, {}};
        if (std::exchange(repaint_, false)) return KeyEvent{KeyEvent::Kind::Repaint, {}};
        if (std::exchange(break_, false)) return KeyEvent{KeyEvent::Kind::Break, {}};
        return std::nullopt;
    }

    std::optional<Text> takeKey() {
        if (!typedAhead_.empty()) {
            Text key = typedAhead_.front();
            typedAhead_.pop_front();
            return key;
        }
        if (!decodes_) return std::nullopt;
        while (auto input = decoder_.next()) {
            if (input->kind == DecodedInput::Kind::Key) return input->key;
        }
        return std::nullopt;
    }

    void readMore() {
        char buffer[kReadChunk];
        std::size_t count =
            platform::readInput(platform::keyboardDescriptor(), buffer, sizeof buffer);
        if (count == 0) {
            ended_ = true;
            decoder_.timedOut();
            return;
        }
        if (decodes_) {
            decoder_.feed(std::string_view(buffer, count));
        } else {
            for (std::size_t at = 0; at < count; ++at) typedAhead_.push_back(Text(1, buffer[at]));
        }
    }

    bool decodes_;
    KeyDecoder decoder_;
    int escDelay_;
    std::deque<Text> typedAhead_;
    bool ended_ = false;
    bool repaint_ = false;
    bool break_ = false;
};

std::optional<TerminalDisplay> display;
std::optional<TerminalKeyboard> keyboard;

void takeTerminalCursor(bool atStart) {
    auto position = keyboard->askCursorPosition();
    auto size = platform::terminalSize();
    // No answer: assume a fresh line at the bottom, where a shell leaves its cursor.
    auto [row, column] = position.value_or(std::make_pair(size.rows, 1));
    console().takeCursorPosition(row, column, atStart);
}

}  // namespace

void startTerminalConsole() {
    platform::installSignalHandlers();
    keyboard.emplace();
    if (platform::openTerminal()) {
        display.emplace();
        platform::setRestoreSequence("\x1b[0m\x1b[?25h");
        console().attach(&*display, &*keyboard);
        takeTerminalCursor(true);
    } else {
        console().attach(nullptr, &*keyboard);
    }
}

void handTerminalToChild() {
    console().setCursorShape(CursorShape::Underline);
    console().flush();
    if (display) display->release(console().screen(), true, false);
    platform::restoreSavedModes();
}

void takeTerminalFromChild() {
    platform::saveTerminalModes();
    platform::enterRawMode();
    console().forgetScreen();
    console().setCursorShape(CursorShape::Hidden);
    if (display) takeTerminalCursor(false);
    // The cursor is hidden and the scroll region set again at once, not at the next drawing.
    console().flush();
}

void restoreTerminalConsole() {
    if (display) {
        console().flush();
        display->release(console().screen(), !console().detached(), true);
    }
    platform::restoreSavedModes();
}

}  // namespace zelto
