// The terminal keyboard in this process, its input scripted: the waits it asks for and the keys
// it makes of what comes in.
#include "screen/terminal_keyboard.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/code_page_437.h"
#include "platform/signals.h"
#include "support/key_printing.h"

namespace zelto {
namespace {

using platform::WaitResult;

// Each wait answers with the next step's result and records the time-out it was asked for; a
// read takes the bytes of the step that made the wait ready. Once the script is used up the
// input has ended.
struct InputStep {
    WaitResult result;
    std::string bytes;
};

class ScriptedInput final : public KeyboardInput {
  public:
    explicit ScriptedInput(std::vector<InputStep> steps) : steps_(steps.begin(), steps.end()) {}

    WaitResult waitForInput(int, int timeoutMilliseconds) override {
        timeouts.push_back(timeoutMilliseconds);
        if (steps_.empty()) {
            ready_.clear();
            return WaitResult::Ready;
        }
        InputStep step = steps_.front();
        steps_.pop_front();
        ready_ = step.bytes;
        return step.result;
    }

    std::size_t readInput(int, char* buffer, std::size_t size) override {
        std::size_t count = std::min(size, ready_.size());
        std::memcpy(buffer, ready_.data(), count);
        ready_.erase(0, count);
        return count;
    }

    std::vector<int> timeouts;

  private:
    std::deque<InputStep> steps_;
    std::string ready_;
};

constexpr Key kUpKey = Key::named(PcKey::Up);

// A byte of a redirected input as its key: its code page 437 character.
Key byteKey(unsigned char byte) {
    return Key::character(fromCodePage437(byte));
}

// Sets an environment variable for one test, or removes it, and puts it back afterwards.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct EscDelayCase {
    std::string name;
    std::optional<std::string> escDelay;  // ESCDELAY, unset when empty
    std::vector<int> timeouts;            // asked for: the key wait, then the Esc delay
};

class LoneEscTest : public ::testing::TestWithParam<EscDelayCase> {};

// The Esc key comes only once the wait of the Esc delay has timed out with no further byte.
TEST_P(LoneEscTest, IsTakenOnceItsDelayHasPassed) {
    EnvironmentVariable escDelay("ESCDELAY", GetParam().escDelay);
    ScriptedInput input({{WaitResult::Ready, "\x1b"}, {WaitResult::Timeout, ""}});
    TerminalKeyboard keyboard(input, KeyboardSetup{KeyBytes::TerminalSequences, KeyEncoding::Utf8,
                                                   escDelayFromEnvironment()});
    KeyEvent event = keyboard.next();
    EXPECT_EQ(event.kind, KeyEvent::Kind::Key);
    EXPECT_EQ(event.key, kEscKey);
    EXPECT_EQ(input.timeouts, GetParam().timeouts);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, LoneEscTest,
    ::testing::Values(EscDelayCase{"FiftyMillisecondsWithoutEscdelay", std::nullopt, {-1, 50}},
                      EscDelayCase{"EscdelaySetsTheDelay", "120", {-1, 120}},
                      EscDelayCase{"EscdelayThatIsNoNumberIsIgnored", "soon", {-1, 50}}),
    [](const auto& test) { return test.param.name; });

// A byte that comes within the delay makes the Esc part of a longer key.
TEST(TerminalKeyboardTest, AnEscFollowedWithinItsDelayStartsASequence) {
    ScriptedInput input({{WaitResult::Ready, "\x1b"}, {WaitResult::Ready, "[A"}});
    TerminalKeyboard keyboard(input, KeyboardSetup{});
    KeyEvent event = keyboard.next();
    EXPECT_EQ(event.key, kUpKey);
    EXPECT_EQ(input.timeouts, (std::vector<int>{-1, 50}));
}

// Inside a paste the wait is a second, not the Esc delay; a paste whose closing bracket has not
// come by then ends there, and what follows is keys again.
TEST(TerminalKeyboardTest, AnUnclosedPasteEndsAfterASecondWithoutAByte) {
    ScriptedInput input({{WaitResult::Ready, "\x1b[200~ab\x1b[20"},
                         {WaitResult::Timeout, ""},
                         {WaitResult::Ready, "\r"}});
    TerminalKeyboard keyboard(input, KeyboardSetup{});
    KeyEvent paste = keyboard.next();
    EXPECT_EQ(paste.kind, KeyEvent::Kind::Paste);
    EXPECT_EQ(paste.pasted.characters(), U"ab");
    EXPECT_EQ(keyboard.next().key, kEnterKey);
    EXPECT_EQ(input.timeouts, (std::vector<int>{-1, 1000, -1}));
}

// Every key the keyboard gives until the input ends.
std::vector<Key> keysUntilTheEnd(TerminalKeyboard& keyboard) {
    std::vector<Key> keys;
    for (KeyEvent event = keyboard.next(); event.kind != KeyEvent::Kind::InputEnded;
         event = keyboard.next()) {
        keys.push_back(event.key);
    }
    return keys;
}

// A redirected input in the Unix form: one key for each whole UTF-8 character, one for every
// other byte, with no decoding of sequences (ESC and DEL stay what they are).
TEST(TerminalKeyboardTest, RedirectedUtf8CharactersAreOneKeyInTheUnixForm) {
    ScriptedInput input({{WaitResult::Ready, "a\xc3\xa9\x1b[A\x7f\xe2\x82"},
                         {WaitResult::Ready, "\xac\xc0\xbc\xff"}});
    TerminalKeyboard keyboard(
        input, KeyboardSetup{KeyBytes::Utf8CharacterOrBytePerKey, KeyEncoding::Utf8, 50});
    EXPECT_EQ(
        keysUntilTheEnd(keyboard),
        (std::vector<Key>{Key::character('a'), Key::character(U'é'), kEscKey, Key::character('['),
                          Key::character('A'), Key::character(0x7f), Key::character(U'€'),
                          byteKey(0xc0), byteKey(0xbc), byteKey(0xff)}));
}

TEST(TerminalKeyboardTest, RedirectedBytesAreOneKeyEachInTheDosForm) {
    ScriptedInput input({{WaitResult::Ready, "a\xc3\xa9"}});
    TerminalKeyboard keyboard(input, KeyboardSetup{KeyBytes::OneBytePerKey, KeyEncoding::Utf8, 50});
    EXPECT_EQ(keysUntilTheEnd(keyboard),
              (std::vector<Key>{Key::character('a'), byteKey(0xc3), byteKey(0xa9)}));
}

// A character cut short by the end of the input stays bytes; one whose bytes come apart, however
// late the rest comes, is one key: a redirected input waits without a time-out.
TEST(TerminalKeyboardTest, ARedirectedCharacterCutShortByTheEndIsItsBytes) {
    ScriptedInput ended({{WaitResult::Ready, "x\xe2\x82"}});
    TerminalKeyboard atTheEnd(
        ended, KeyboardSetup{KeyBytes::Utf8CharacterOrBytePerKey, KeyEncoding::Utf8, 50});
    EXPECT_EQ(keysUntilTheEnd(atTheEnd),
              (std::vector<Key>{Key::character('x'), byteKey(0xe2), byteKey(0x82)}));
    EXPECT_EQ(ended.timeouts, (std::vector<int>{-1, -1}));
}

TEST(TerminalKeyboardTest, ARedirectedCharacterWhoseBytesComeApartIsOneKey) {
    ScriptedInput paused({{WaitResult::Ready, "\xc3"}, {WaitResult::Ready, "\xa9"}});
    TerminalKeyboard keyboard(
        paused, KeyboardSetup{KeyBytes::Utf8CharacterOrBytePerKey, KeyEncoding::Utf8, 50});
    EXPECT_EQ(keysUntilTheEnd(keyboard), (std::vector<Key>{Key::character(U'é')}));
    EXPECT_EQ(paused.timeouts, (std::vector<int>{-1, -1, -1})) << "no wait has a time-out";
}

// Alt-Enter typed ahead with the Esc: one key, not an Esc and then an Enter.
TEST(TerminalKeyboardTest, AnEscAndAByteReadTogetherAreOneAltKey) {
    ScriptedInput input({{WaitResult::Ready, "\x1b\rq"}});
    TerminalKeyboard keyboard(input, KeyboardSetup{});
    EXPECT_EQ(keyboard.next().key, Key::named(PcKey::AltEnter));
    EXPECT_EQ(keyboard.next().key, Key::character('q'));
}

struct SuspendKeyCase {
    std::string name;
    KeyBytes bytes;
    KeyEvent::Kind kind;
    Key key;
};

void PrintTo(const SuspendKeyCase& test, std::ostream* out) {
    *out << test.name;
}

class SuspendKeyTest : public ::testing::TestWithParam<SuspendKeyCase> {};

// Ctrl-Z at the terminal suspends the job and is never a key; from a redirected input the byte
// 26 is a key like any other.
TEST_P(SuspendKeyTest, CtrlZSuspendsOnlyAtTheTerminal) {
    ScriptedInput input({{WaitResult::Ready, "\x1a"}});
    TerminalKeyboard keyboard(input, KeyboardSetup{GetParam().bytes, KeyEncoding::Utf8, 50});
    KeyEvent event = keyboard.next();
    EXPECT_EQ(event.kind, GetParam().kind);
    EXPECT_EQ(event.key, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SuspendKeyTest,
    ::testing::Values(SuspendKeyCase{"AtTheTerminal", KeyBytes::TerminalSequences,
                                     KeyEvent::Kind::Suspend, Key::nothing()},
                      SuspendKeyCase{"Redirected", KeyBytes::OneBytePerKey, KeyEvent::Kind::Key,
                                     Key::character(0x1a)}),
    [](const auto& test) { return test.param.name; });

// The run's signal handlers for one test, and the dispositions of before afterwards.
class HandledSignals {
  public:
    HandledSignals() {
        for (int number : kNumbers) ::sigaction(number, nullptr, &saved_[number]);
        platform::installSignalHandlers();
        platform::catchStopSignals();
        platform::takePendingSignals();
    }
    ~HandledSignals() {
        platform::takePendingSignals();
        platform::releaseStopSignals();
        for (int number : kNumbers) ::sigaction(number, &saved_[number], nullptr);
    }
    HandledSignals(const HandledSignals&) = delete;
    HandledSignals& operator=(const HandledSignals&) = delete;

    static constexpr int kNumbers[] = {SIGTERM, SIGHUP,   SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                       SIGINT,  SIGWINCH, SIGTSTP, SIGCONT, SIGPIPE, SIGSEGV,
                                       SIGBUS,  SIGFPE,   SIGILL,  SIGABRT};

  private:
    struct sigaction saved_[NSIG] {};
};

// Signals that came together are each answered, one event per call, the end of the run first:
// none of them is lost, and the key typed meanwhile still comes.
TEST(TerminalKeyboardTest, PendingSignalsBecomeOneEventEachInTheirOrder) {
    HandledSignals handled;
    for (int number : {SIGINT, SIGWINCH, SIGCONT, SIGTSTP, SIGHUP}) ::raise(number);
    ScriptedInput input({{WaitResult::Ready, "k"}});
    TerminalKeyboard keyboard(input, KeyboardSetup{});
    std::vector<KeyEvent::Kind> kinds;
    for (int event = 0; event < 6; ++event) kinds.push_back(keyboard.next().kind);
    using enum KeyEvent::Kind;
    EXPECT_EQ(kinds,
              (std::vector<KeyEvent::Kind>{Terminate, Suspend, Continued, Repaint, Break, Key}));
}

// A handler never runs inside another: each blocks the other handled signals while it runs.
TEST(SignalHandlerTest, EachHandlerBlocksTheOtherHandledSignals) {
    HandledSignals handled;
    constexpr int kAnswered[] = {SIGTERM, SIGHUP, SIGQUIT,  SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
    for (int number : kAnswered) {
        struct sigaction action {};
        ::sigaction(number, nullptr, &action);
        for (int other : kAnswered) {
            EXPECT_EQ(sigismember(&action.sa_mask, other), 1)
                << "the handler of " << number << " lets " << other << " in";
        }
    }
}

}  // namespace
}  // namespace zelto
