/*
 * Turns a key script into a list of keys, working from left to right. Each turn of the loop takes
 * either one name in angle brackets, looked up first in a fixed table and then by pattern, or the
 * plain run up to the next bracket, decoded as UTF-8. Whatever fits neither throws, so no part of
 * a script is dropped silently.
 */
#include "support/key_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/utf8.h"

namespace zelto::testing {
namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr std::array kNamedKeys{
    NamedKey{"ret", kEnterKey},
    NamedKey{"enter", kEnterKey},
    NamedKey{"esc", kEscKey},
    NamedKey{"tab", Key::character(U'\t')},
    NamedKey{"backspace", kBackspaceKey},
    NamedKey{"space", Key::character(U' ')},
    NamedKey{"lt", Key::character(U'<')},
    NamedKey{"gt", Key::character(U'>')},
    NamedKey{"up", Key::named(PcKey::Up)},
    NamedKey{"down", Key::named(PcKey::Down)},
    NamedKey{"left", Key::named(PcKey::Left)},
    NamedKey{"right", Key::named(PcKey::Right)},
    NamedKey{"home", Key::named(PcKey::Home)},
    NamedKey{"end", Key::named(PcKey::End)},
    NamedKey{"pageup", Key::named(PcKey::PgUp)},
    NamedKey{"pagedown", Key::named(PcKey::PgDn)},
    NamedKey{"ins", Key::named(PcKey::Ins)},
    NamedKey{"del", Key::named(PcKey::Del)},
    NamedKey{"s-tab", Key::named(PcKey::ShiftTab)},
    NamedKey{"c-left", Key::named(PcKey::CtrlLeft)},
    NamedKey{"c-right", Key::named(PcKey::CtrlRight)},
    NamedKey{"c-home", Key::named(PcKey::CtrlHome)},
    NamedKey{"c-end", Key::named(PcKey::CtrlEnd)},
    NamedKey{"c-pageup", Key::named(PcKey::CtrlPgUp)},
    NamedKey{"c-pagedown", Key::named(PcKey::CtrlPgDn)},
    NamedKey{"f11", Key::named(PcKey::F11)},
    NamedKey{"f12", Key::named(PcKey::F12)},
    NamedKey{"suspend", Key::suspend()},
    NamedKey{"nothing", Key::nothing()},
};

[[noreturn]] void refuse(std::string_view name) {
    throw std::invalid_argument("no key is named <" + std::string(name) + ">");
}

// The number after the prefix, when the whole rest is one.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    int number = 0;
    // The parse must end exactly at the end of the name, so "f1x" gives nothing. A minus sign does
    // parse, which is why the callers check the lower bound too.
    auto rest = name.substr(prefix.size());
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc{} || end != rest.data() + rest.size()) return std::nullopt;
    return number;
}

Key namedKey(std::string_view name) {
    for (const NamedKey& entry : kNamedKeys) {
        if (entry.name == name) return entry.key;
    }
    // Letters count from 1: "c-a" gives character 1 and "c-z" gives 26. Longer names such as
    // "c-left" were already found in the table.
    if (name.size() == 3 && name.starts_with("c-") && name[2] >= 'a' && name[2] <= 'z') {
        return Key::character(static_cast<char32_t>(name[2] - 'a' + 1));
    }
    // Relies on the scan codes of F1 to F10 being consecutive: "f10" is F1's code plus 9. F11 and
    // F12 stand in the table instead.
    if (auto number = numberAfter(name, "f"); number && *number >= 1 && *number <= 10) {
        return Key::named(
            pcKeyOfScanCode(static_cast<std::uint8_t>(static_cast<int>(PcKey::F1) + *number - 1)));
    }
    // The range check comes before the cast to one byte, which would otherwise turn 256 into 0.
    if (auto number = numberAfter(name, "scan:"); number && *number >= 0 && *number <= 255) {
        return Key::named(pcKeyOfScanCode(static_cast<std::uint8_t>(*number)));
    }
    refuse(name);
}

}  // namespace

std::vector<Key> keys(std::string_view text) {
    std::vector<Key> result;
    while (!text.empty()) {
        if (text.front() == '<') {
            std::size_t close = text.find('>');
            // A bracket that is never closed is refused with the whole remaining text in the
            // message. An empty pair "<>" reaches namedKey as an empty name and is refused there.
            if (close == std::string_view::npos) refuse(text);
            result.push_back(namedKey(text.substr(1, close - 1)));
            text.remove_prefix(close + 1);
            continue;
        }
        // Cutting at '<' cannot split a character, since that byte never occurs inside a
        // multi-byte UTF-8 sequence. A '>' outside brackets is an ordinary key.
        std::size_t plain = std::min(text.find('<'), text.size());
        auto characters = decodeUtf8(text.substr(0, plain));
        if (!characters) throw std::invalid_argument("key text that is not UTF-8");
        for (char32_t character : *characters) result.push_back(Key::character(character));
        text.remove_prefix(plain);
    }
    return result;
}

}  // namespace zelto::testing
