// The terminal keyboard: keys from standard input, decoded from the terminal's sequences when it
// is the terminal, one byte per key when it is redirected. Its waits and reads go through a
// KeyboardInput: the host's in a run, a script in tests.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/text_form.h"
#include "platform/terminal.h"
#include "screen/key_decoder.h"
#include "screen/key_source.h"

namespace zelto {

inline constexpr int kDefaultEscDelay = 50;

// The waits for input and the reads of it, as platform/terminal.h gives them.
class KeyboardInput {
  public:
    virtual ~KeyboardInput() = default;
    virtual platform::WaitResult waitForInput(int descriptor, int timeoutMilliseconds) = 0;
    virtual std::size_t readInput(int descriptor, char* buffer, std::size_t size) = 0;
};

// The host's own waits and reads.
class HostKeyboardInput final : public KeyboardInput {
  public:
    platform::WaitResult waitForInput(int descriptor, int timeoutMilliseconds) override;
    std::size_t readInput(int descriptor, char* buffer, std::size_t size) override;
};

// How standard input's bytes become keys: decoded as the terminal sends them when it is the
// terminal; when it is redirected, one byte per key, or in the Unix text form one key for each
// whole UTF-8 character and one for every other byte.
enum class KeyBytes { TerminalSequences, OneBytePerKey, Utf8CharacterOrBytePerKey };

struct KeyboardSetup {
    KeyBytes bytes = KeyBytes::TerminalSequences;
    KeyEncoding encoding = KeyEncoding::Utf8;
    int escDelay = kDefaultEscDelay;  // milliseconds a lone Esc waits for the rest of a key
    SingleBytePastes pastes = SingleBytePastes::CodePage437;
    // A line feed from a terminal is Enter (the Unix form): a key typed while the terminal was in
    // its normal modes comes as the driver turned it, and Enter arrives as a line feed.
    bool lineFeedIsEnter = false;
};

// The milliseconds that ESCDELAY gives, else 50.
int escDelayFromEnvironment();
// This process's keyboard: from standard input, the text form, the locale and ESCDELAY.
KeyboardSetup hostKeyboardSetup(TextForm form);

class TerminalKeyboard final : public KeySource {
  public:
    TerminalKeyboard(KeyboardInput& input, KeyboardSetup setup);

    KeyEvent next() override;
    void discardTypeAhead() override;
    // Asks the terminal where its cursor stands, unless keys typed ahead wait to be read: its
    // reply would come behind them, and they belong to whoever reads the terminal next (the
    // editor, for keys typed as the run starts). Keys typed meanwhile are kept; a signal that
    // ends the run ends it here (endRun).
    std::optional<std::pair<int, int>> askCursorPosition();
    // Returns once the terminal has shown what was written to it: it answers the cursor query
    // only after the bytes before it. A Ctrl-Z typed meanwhile belongs to the stop under way and
    // is dropped; other keys are kept.
    void waitUntilShown();

  private:
    std::optional<std::pair<int, int>> queryCursorPosition();
    std::optional<KeyEvent> pendingEvent();
    std::optional<KeyEvent> eventOf(const DecodedInput& input) const;
    int waitLimit() const;
    std::optional<KeyEvent> takeKey();
    void readMore();
    void takeRedirected(std::string_view bytes);
    void releaseHeldBytes();

    KeyboardInput& input_;
    bool decodes_;
    bool groupsCharacters_;
    std::string held_;  // redirected bytes of a character not yet whole
    KeyDecoder decoder_;
    int escDelay_;
    bool lineFeedIsEnter_;
    std::deque<KeyEvent> typedAhead_;
    bool ended_ = false;
    unsigned heldSignals_ = 0;  // taken from the platform, not yet answered
};

}  // namespace zelto
