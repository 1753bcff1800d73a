// Keys for a console under test: a script of key events given in order, then the end of the
// input.
#pragma once

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "screen/console.h"

namespace zelto::testing {

// PC keys as the console's key poll gives them.
Text scanKey(int scanCode);
inline const Text kEnter = "\r", kEsc = "\x1b", kBackspace = "\b", kTab = "\t", kCtrlC = "\x03";
extern const Text kUp, kDown, kLeft, kRight, kHome, kEnd, kIns, kDel, kCtrlLeft, kCtrlRight,
    kCtrlEnd, kF1, kF10, kF11, kF12, kPgUp;

// One key event per character of the text.
std::vector<Text> characters(const std::string& text);
// Scripts put together: a text on the right is one key.
std::vector<Text> operator+(std::vector<Text> keys, const Text& key);
std::vector<Text> operator+(std::vector<Text> keys, const std::vector<Text>& more);

// What the console showed while a key was awaited.
struct WaitSnapshot {
    int row = 0;
    int column = 0;
    CursorShape shape = CursorShape::Hidden;
    CellGrid cells;
};

class ScriptedKeys final : public KeySource {
  public:
    ScriptedKeys() = default;
    explicit ScriptedKeys(const std::vector<Text>& keys);

    void add(const Text& key);
    void add(const std::vector<Text>& keys);
    void addBreak();
    // A signal that ends the run.
    void addTermination();
    // An event without a key: a stop, a continue, a resize.
    void addEvent(KeyEvent::Kind kind);

    KeyEvent next(KeyWait wait) override;
    void discardTypeAhead() override { events_.clear(); }
    std::size_t remaining() const { return events_.size(); }

    // Records the console at every wait for a key.
    void watch(const Console* console) { watched_ = console; }
    const std::vector<WaitSnapshot>& waits() const { return waits_; }

  private:
    std::deque<KeyEvent> events_;
    const Console* watched_ = nullptr;
    std::vector<WaitSnapshot> waits_;
};

}  // namespace zelto::testing
