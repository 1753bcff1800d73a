// The terminal keyboard in this process, its input scripted: the waits it asks for and the keys
// it makes of what comes in.
#include "screen/terminal_keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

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

const Text kEscKey = "\x1b";
const Text kUpKey{'\0', 'H'};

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
    KeyWait wait;
    std::vector<int> timeouts;  // asked for: the key wait or poll, then the Esc delay
};

class LoneEscTest : public ::testing::TestWithParam<EscDelayCase> {};

// The Esc key comes only once the wait of the Esc delay has timed out with no further byte.
TEST_P(LoneEscTest, IsTakenOnceItsDelayHasPassed) {
    EnvironmentVariable escDelay("ESCDELAY", GetParam().escDelay);
    ScriptedInput input({{WaitResult::Ready, "\x1b"}, {WaitResult::Timeout, ""}});
    TerminalKeyboard keyboard(input, KeyboardSetup{KeyBytes::TerminalSequences, KeyEncoding::Utf8,
                                                   escDelayFromEnvironment()});
    KeyEvent event = keyboard.next(GetParam().wait);
    EXPECT_EQ(event.kind, KeyEvent::Kind::Key);
    EXPECT_EQ(event.key, kEscKey);
    EXPECT_EQ(input.timeouts, GetParam().timeouts);
}

INSTANTIATE_TEST_SUITE_P(
    Delays, LoneEscTest,
    ::testing::Values(
        EscDelayCase{
            "FiftyMillisecondsWithoutEscdelay", std::nullopt, KeyWait::UntilEvent, {-1, 50}},
        EscDelayCase{"EscdelaySetsTheDelay", "120", KeyWait::UntilEvent, {-1, 120}},
        EscDelayCase{"EscdelayThatIsNoNumberIsIgnored", "soon", KeyWait::UntilEvent, {-1, 50}},
        EscDelayCase{"WhilePollingTooTheDelayIsWaited", std::nullopt, KeyWait::Poll, {0, 50}}),
    [](const auto& test) { return test.param.name; });

// A byte that comes within the delay makes the Esc part of a longer key.
TEST(TerminalKeyboardTest, AnEscFollowedWithinItsDelayStartsASequence) {
    ScriptedInput input({{WaitResult::Ready, "\x1b"}, {WaitResult::Ready, "[A"}});
    TerminalKeyboard keyboard(input, KeyboardSetup{});
    KeyEvent event = keyboard.next(KeyWait::UntilEvent);
    EXPECT_EQ(event.key, kUpKey);
    EXPECT_EQ(input.timeouts, (std::vector<int>{-1, 50}));
}

}  // namespace
}  // namespace zelto
