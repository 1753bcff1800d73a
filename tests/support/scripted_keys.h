// Keys for a console under test: a script of key events given in order, then the end of the
// input.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/key.h"
#include "screen/key_source.h"
#include "support/key_printing.h"

namespace zelto::testing {

// Keys as the keyboard gives them.
constexpr Key charKey(char32_t character) {
    return Key::character(character);
}
constexpr Key scanKey(int scanCode) {
    return Key::named(pcKeyOfScanCode(static_cast<std::uint8_t>(scanCode)));
}
inline constexpr Key kEnter = kEnterKey, kEsc = kEscKey, kBackspace = kBackspaceKey,
                     kTab = charKey(U'\t'), kCtrlC = charKey(U'\x03');
inline constexpr Key kUp = Key::named(PcKey::Up), kDown = Key::named(PcKey::Down),
                     kLeft = Key::named(PcKey::Left), kRight = Key::named(PcKey::Right),
                     kHome = Key::named(PcKey::Home), kEnd = Key::named(PcKey::End),
                     kIns = Key::named(PcKey::Ins), kDel = Key::named(PcKey::Del),
                     kCtrlLeft = Key::named(PcKey::CtrlLeft),
                     kCtrlRight = Key::named(PcKey::CtrlRight),
                     kCtrlEnd = Key::named(PcKey::CtrlEnd), kF1 = Key::named(PcKey::F1),
                     kF10 = Key::named(PcKey::F10), kF11 = Key::named(PcKey::F11),
                     kF12 = Key::named(PcKey::F12), kPgUp = Key::named(PcKey::PgUp);

// One key per byte of the text, each its code page 437 character.
std::vector<Key> characters(const std::string& text);
// Scripts put together: a key on the right is one key.
std::vector<Key> operator+(std::vector<Key> keys, const Key& key);
std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more);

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
    explicit ScriptedKeys(const std::vector<Key>& keys);

    void add(const Key& key);
    void add(const std::vector<Key>& keys);
    void addBreak();
    // A signal that ends the run.
    void addTermination();
    // An event without a key: a stop, a continue, a resize.
    void addEvent(KeyEvent::Kind kind);
    // Text pasted at the terminal, as the keyboard gives it: its characters, controls dropped.
    void addPaste(const TextLine& pasted);

    KeyEvent next() override;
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
