/*
 * Feeds a console a prepared queue of key events, handed out front first, one for each next(). The
 * add calls append at the back, so the order of those calls is the order the console meets.
 */
#include "support/scripted_keys.h"

#include "base/code_page_437.h"

namespace zelto::testing {

std::vector<Key> characters(const std::string& text) {
    std::vector<Key> keys;
    // The cast keeps bytes from 0x80 up positive where char is signed: 0x82 is looked up as 130,
    // not -126.
    for (char byte : text)
        keys.push_back(charKey(fromCodePage437(static_cast<unsigned char>(byte))));
    return keys;
}

std::vector<Key> operator+(std::vector<Key> keys, const Key& key) {
    keys.push_back(key);
    return keys;
}

std::vector<Key> operator+(std::vector<Key> keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

ScriptedKeys::ScriptedKeys(const std::vector<Key>& keys) {
    add(keys);
}

void ScriptedKeys::add(const Key& key) {
    events_.push_back(KeyEvent{KeyEvent::Kind::Key, key, {}});
}

void ScriptedKeys::add(const std::vector<Key>& keys) {
    for (const Key& key : keys) add(key);
}

void ScriptedKeys::addBreak() {
    events_.push_back(KeyEvent{KeyEvent::Kind::Break, {}, {}});
}

void ScriptedKeys::addTermination() {
    events_.push_back(KeyEvent{KeyEvent::Kind::Terminate, {}, {}});
}

void ScriptedKeys::addEvent(KeyEvent::Kind kind) {
    events_.push_back(KeyEvent{kind, {}, {}});
}

void ScriptedKeys::addPaste(const TextLine& pasted) {
    events_.push_back(KeyEvent{KeyEvent::Kind::Paste, {}, pasted});
}

KeyEvent ScriptedKeys::next() {
    // The snapshot is taken before the queue is looked at, so the wait that gets InputEnded is
    // recorded too: three keys read to the end leave four snapshots.
    if (watched_ != nullptr) {
        waits_.push_back(WaitSnapshot{watched_->row(), watched_->column(),
                                      watched_->screen().cursorShape, watched_->cells()});
    }
    if (events_.empty()) return KeyEvent{KeyEvent::Kind::InputEnded, {}, {}};
    KeyEvent event = events_.front();
    events_.pop_front();
    return event;
}

}  // namespace zelto::testing
