#include "support/scripted_keys.h"

namespace zelto::testing {

Text scanKey(int scanCode) {
    return Text{'\0', static_cast<char>(scanCode)};
}

const Text kUp = scanKey(72), kDown = scanKey(80), kLeft = scanKey(75), kRight = scanKey(77),
           kHome = scanKey(71), kEnd = scanKey(79), kIns = scanKey(82), kDel = scanKey(83),
           kCtrlLeft = scanKey(115), kCtrlRight = scanKey(116), kCtrlEnd = scanKey(117),
           kF1 = scanKey(59), kF10 = scanKey(68), kF11 = scanKey(133), kF12 = scanKey(134),
           kPgUp = scanKey(73);

std::vector<Text> characters(const std::string& text) {
    std::vector<Text> keys;
    for (char byte : text) keys.push_back(Text(1, byte));
    return keys;
}

std::vector<Text> operator+(std::vector<Text> keys, const Text& key) {
    keys.push_back(key);
    return keys;
}

std::vector<Text> operator+(std::vector<Text> keys, const std::vector<Text>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

ScriptedKeys::ScriptedKeys(const std::vector<Text>& keys) {
    add(keys);
}

void ScriptedKeys::add(const Text& key) {
    events_.push_back(KeyEvent{KeyEvent::Kind::Key, key});
}

void ScriptedKeys::add(const std::vector<Text>& keys) {
    for (const Text& key : keys) add(key);
}

void ScriptedKeys::addBreak() {
    events_.push_back(KeyEvent{KeyEvent::Kind::Break, {}});
}

void ScriptedKeys::addTermination() {
    events_.push_back(KeyEvent{KeyEvent::Kind::Terminate, {}});
}

void ScriptedKeys::addEvent(KeyEvent::Kind kind) {
    events_.push_back(KeyEvent{kind, {}});
}

KeyEvent ScriptedKeys::next(KeyWait) {
    if (watched_ != nullptr) {
        waits_.push_back(WaitSnapshot{watched_->row(), watched_->column(), watched_->cursorShape(),
                                      watched_->cells()});
    }
    if (events_.empty()) return KeyEvent{KeyEvent::Kind::InputEnded, {}};
    KeyEvent event = events_.front();
    events_.pop_front();
    return event;
}

}  // namespace zelto::testing
