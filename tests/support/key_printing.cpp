/*
 * Prints a key for GoogleTest, which finds PrintTo through the namespace of its argument, so it
 * has to be declared beside Key.
 */
#include "support/key_printing.h"

#include <cstdio>

namespace zelto {

void PrintTo(const Key& key, std::ostream* out) {
    switch (key.kind()) {
        case Key::Kind::Character: {
            char32_t character = key.character();
            // Only printable ASCII is shown as itself; a tab becomes U+0009. Even eight hex digits
            // fit the buffer below.
            if (character >= 0x20 && character < 0x7F) {
                *out << "'" << static_cast<char>(character) << "'";
                return;
            }
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
            *out << code;
            return;
        }
        case Key::Kind::Named:
            *out << "scan code " << static_cast<int>(key.scanCode());
            return;
        case Key::Kind::Nothing:
            *out << "nothing";
            return;
        case Key::Kind::Suspend:
            *out << "suspend";
            return;
    }
}

}  // namespace zelto
