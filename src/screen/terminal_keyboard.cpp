#include "screen/terminal_keyboard.h"

#include <algorithm>
#include <string_view>

#include "base/code_page_437.h"
#include "base/run_end.h"
#include "base/utf8.h"
#include "platform/environment.h"
#include "platform/signals.h"
#include "screen/terminal_sequences.h"

namespace zelto {
namespace {

constexpr int kCursorReportWait = 300;
constexpr int kCursorReportTries = 16;
constexpr std::size_t kReadChunk = 512;
// A paste whose closing bracket has not come after this long without a byte ends there.
constexpr int kPasteEndWait = 1000;

// The event that each pending signal gives, in the order they are answered.
struct SignalEvent {
    unsigned signal;
    KeyEvent::Kind kind;
};

constexpr SignalEvent kSignalEvents[] = {
    {platform::kSignalTerminate, KeyEvent::Kind::Terminate},
    {platform::kSignalStop, KeyEvent::Kind::Suspend},
    {platform::kSignalContinued, KeyEvent::Kind::Continued},
    {platform::kSignalRepaint, KeyEvent::Kind::Repaint},
    {platform::kSignalBreak, KeyEvent::Kind::Break},
};

constexpr Key kLineFeedKey = Key::character(U'\n');

// A byte of a redirected input, on its own: its code page 437 character.
KeyEvent byteKey(char byte) {
    return KeyEvent{
        KeyEvent::Kind::Key, Key::character(fromCodePage437(static_cast<unsigned char>(byte))), {}};
}

}  // namespace

platform::WaitResult HostKeyboardInput::waitForInput(int descriptor, int timeoutMilliseconds) {
    return platform::waitForInput(descriptor, timeoutMilliseconds);
}

std::size_t HostKeyboardInput::readInput(int descriptor, char* buffer, std::size_t size) {
    return platform::readInput(descriptor, buffer, size);
}

int escDelayFromEnvironment() {
    return platform::environmentNumber("ESCDELAY", kDefaultEscDelay);
}

KeyboardSetup hostKeyboardSetup(TextForm form) {
    const bool unixText = form == TextForm::Unix;
    KeyboardSetup setup;
    if (!platform::standardInputIsTerminal()) {
        setup.bytes = unixText ? KeyBytes::Utf8CharacterOrBytePerKey : KeyBytes::OneBytePerKey;
    }
    if (unixText) {
        setup.pastes = SingleBytePastes::Utf8WhereValid;
        setup.lineFeedIsEnter = true;
    }
    if (!platform::terminalIsUtf8()) {
        setup.encoding = KeyEncoding::SingleByte;
    } else if (!unixText) {
        setup.encoding = KeyEncoding::Utf8AsCodePage437;
    }
    setup.escDelay = escDelayFromEnvironment();
    return setup;
}

TerminalKeyboard::TerminalKeyboard(KeyboardInput& input, KeyboardSetup setup)
    : input_(input),
      decodes_(setup.bytes == KeyBytes::TerminalSequences),
      groupsCharacters_(setup.bytes == KeyBytes::Utf8CharacterOrBytePerKey),
      decoder_(setup.encoding, setup.pastes),
      escDelay_(setup.escDelay),
      lineFeedIsEnter_(setup.lineFeedIsEnter) {}

// The event of a decoded key or paste; none for an input that means nothing. Ctrl-Z at a
// terminal suspends the job, as in any terminal program; it is never typed.
std::optional<KeyEvent> TerminalKeyboard::eventOf(const DecodedInput& input) const {
    if (input.kind == DecodedInput::Kind::Paste) {
        return KeyEvent{KeyEvent::Kind::Paste, Key::nothing(), input.pasted};
    }
    if (input.key == Key::suspend()) return KeyEvent{KeyEvent::Kind::Suspend, {}, {}};
    if (input.key == Key::nothing()) return std::nullopt;
    if (lineFeedIsEnter_ && input.key == kLineFeedKey)
        return KeyEvent{KeyEvent::Kind::Key, kEnterKey, {}};
    return KeyEvent{KeyEvent::Kind::Key, input.key, {}};
}

KeyEvent TerminalKeyboard::next() {
    for (;;) {
        if (auto event = pendingEvent()) return *event;
        if (auto key = takeKey()) return *key;
        if (ended_) return KeyEvent{KeyEvent::Kind::InputEnded, {}, {}};
        int timeout = waitLimit();
        auto result = input_.waitForInput(platform::keyboardDescriptor(), timeout);
        if (result == platform::WaitResult::Timeout) {
            if (timeout < 0) continue;
            decoder_.timedOut();
            releaseHeldBytes();
        } else if (result == platform::WaitResult::Ready) {
            readMore();
        }
    }
}

// Only a terminal waits a limited time: for the rest of a key after an Esc, for the end of a
// paste. A redirected input has no Esc delay: the rest of a character comes however late it
// comes, or the input ends, and then its bytes are keys of their own.
int TerminalKeyboard::waitLimit() const {
    if (!decodes_) return -1;
    switch (decoder_.awaiting()) {
        case Awaiting::RestOfKey:
            return escDelay_;
        case Awaiting::RestOfPaste:
            return kPasteEndWait;
        case Awaiting::Nothing:
            break;
    }
    return -1;
}

void TerminalKeyboard::discardTypeAhead() {
    typedAhead_.clear();
    held_.clear();
    if (!decodes_) return;
    decoder_.clear();
    platform::discardTerminalInput();
}

std::optional<std::pair<int, int>> TerminalKeyboard::askCursorPosition() {
    if (decodes_ && platform::inputWaiting(platform::keyboardDescriptor())) return std::nullopt;
    return queryCursorPosition();
}

std::optional<std::pair<int, int>> TerminalKeyboard::queryCursorPosition() {
    if (platform::replyDescriptor() < 0) return std::nullopt;
    platform::writeTerminal(sequences::kAskCursorPosition);
    bool sameDevice = decodes_;
    KeyDecoder replies(KeyEncoding::SingleByte);
    KeyDecoder& decoder = sameDevice ? decoder_ : replies;
    int descriptor = sameDevice ? platform::keyboardDescriptor() : platform::replyDescriptor();
    decoder.expectCursorReport();
    for (int tries = 0; tries < kCursorReportTries; ++tries) {
        while (auto input = decoder.next()) {
            if (input->kind == DecodedInput::Kind::CursorReport) {
                return std::make_pair(input->row, input->column);
            }
            if (!sameDevice) continue;
            if (auto event = eventOf(*input)) typedAhead_.push_back(*event);
        }
        auto result = input_.waitForInput(descriptor, kCursorReportWait);
        if (platform::terminationPending()) {
            // The run ends where it waits; the report, if it still comes, is nobody's key.
            decoder.stopExpectingCursorReport();
            endRun();
        }
        if (result == platform::WaitResult::Timeout) break;
        if (result == platform::WaitResult::Signal) {
            // The other signals stay pending for the run to take; only the wake-up is quieted,
            // or every further wait would return at once and the report would be lost.
            platform::quietSignalWake();
            continue;
        }
        char buffer[kReadChunk];
        std::size_t count = input_.readInput(descriptor, buffer, sizeof buffer);
        if (count == 0) break;
        decoder.feed(std::string_view(buffer, count));
    }
    decoder.stopExpectingCursorReport();
    return std::nullopt;
}

void TerminalKeyboard::waitUntilShown() {
    const std::size_t before = typedAhead_.size();
    queryCursorPosition();
    auto isSuspend = [](const KeyEvent& event) { return event.kind == KeyEvent::Kind::Suspend; };
    auto firstNew = typedAhead_.begin() + static_cast<std::ptrdiff_t>(before);
    typedAhead_.erase(std::remove_if(firstNew, typedAhead_.end(), isSuspend), typedAhead_.end());
}

// One event per call; the signals not yet answered wait for the next calls.
std::optional<KeyEvent> TerminalKeyboard::pendingEvent() {
    heldSignals_ |= platform::takePendingSignals();
    for (const SignalEvent& entry : kSignalEvents) {
        if (heldSignals_ & entry.signal) {
            heldSignals_ &= ~entry.signal;
            return KeyEvent{entry.kind, {}, {}};
        }
    }
    return std::nullopt;
}

std::optional<KeyEvent> TerminalKeyboard::takeKey() {
    if (!typedAhead_.empty()) {
        KeyEvent key = typedAhead_.front();
        typedAhead_.pop_front();
        return key;
    }
    if (!decodes_) return std::nullopt;
    while (auto input = decoder_.next()) {
        if (input->kind == DecodedInput::Kind::CursorReport) continue;
        if (auto event = eventOf(*input)) return event;
    }
    return std::nullopt;
}

void TerminalKeyboard::readMore() {
    char buffer[kReadChunk];
    std::size_t count = input_.readInput(platform::keyboardDescriptor(), buffer, sizeof buffer);
    if (count == 0) {
        ended_ = true;
        decoder_.timedOut();
        releaseHeldBytes();
        return;
    }
    if (decodes_) {
        decoder_.feed(std::string_view(buffer, count));
    } else {
        takeRedirected(std::string_view(buffer, count));
    }
}

// A character whose bytes are split across reads waits for the rest; the bytes of one that the
// end of the input cuts short are keys of their own.
void TerminalKeyboard::takeRedirected(std::string_view bytes) {
    held_.append(bytes);
    std::string_view rest(held_);
    while (!rest.empty()) {
        KeyEvent key = byteKey(rest[0]);
        std::size_t length = 1;
        if (groupsCharacters_) {
            Utf8Scan scan = scanUtf8(rest);
            if (scan.kind == Utf8Scan::Kind::Incomplete) break;
            if (scan.kind == Utf8Scan::Kind::Character) {
                length = scan.length;
                key.key = Key::character(scan.character);
            }
        }
        typedAhead_.push_back(key);
        rest.remove_prefix(length);
    }
    held_.erase(0, held_.size() - rest.size());
}

void TerminalKeyboard::releaseHeldBytes() {
    for (char byte : held_) typedAhead_.push_back(byteKey(byte));
    held_.clear();
}

}  // namespace zelto
