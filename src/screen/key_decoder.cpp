#include "screen/key_decoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "base/code_page_437.h"
#include "base/utf8.h"

namespace zelto {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kLongestSequence = 32;

// A mouse report of the X10 form, "CSI M", is followed by three bytes of any value: the button
// and the column and row, each plus 32.
constexpr std::string_view kX10MouseReport = "[M";
constexpr std::size_t kX10MouseBytes = 3;

// Bracketed paste: what comes between these is pasted text, not keys.
constexpr std::string_view kPasteStart = "[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A paste is typed into a line of 255 characters at most: more than this is not kept.
constexpr std::size_t kMostPastedBytes = 8192;

// A key that has a PC scan code, with the keys it gives alone and with Shift, Ctrl or Alt;
// nothing where the PC keyboard gives no key for that combination.
struct ScanCodes {
    std::optional<PcKey> plain, shift, ctrl, alt;
};

constexpr ScanCodes kUp{PcKey::Up, PcKey::Up, {}, {}}, kDown{PcKey::Down, PcKey::Down, {}, {}},
    kLeft{PcKey::Left, PcKey::Left, PcKey::CtrlLeft, {}},
    kRight{PcKey::Right, PcKey::Right, PcKey::CtrlRight, {}},
    kHome{PcKey::Home, PcKey::Home, PcKey::CtrlHome, {}},
    kEnd{PcKey::End, PcKey::End, PcKey::CtrlEnd, {}},
    kPgUp{PcKey::PgUp, PcKey::PgUp, PcKey::CtrlPgUp, {}},
    kPgDn{PcKey::PgDn, PcKey::PgDn, PcKey::CtrlPgDn, {}}, kIns{PcKey::Ins, PcKey::Ins, {}, {}},
    kDel{PcKey::Del, PcKey::Del, {}, {}}, kShiftTab{PcKey::ShiftTab, PcKey::ShiftTab, {}, {}};

// F1-F10 and their forms with Shift, Ctrl and Alt are four runs of scan codes.
constexpr PcKey offsetFrom(PcKey first, int offset) {
    return pcKeyOfScanCode(static_cast<std::uint8_t>(static_cast<int>(first) + offset));
}

constexpr ScanCodes functionKey(int number) {
    if (number == 11) return {PcKey::F11, PcKey::ShiftF11, PcKey::CtrlF11, PcKey::AltF11};
    if (number == 12) return {PcKey::F12, PcKey::ShiftF12, PcKey::CtrlF12, PcKey::AltF12};
    int offset = number - 1;
    return {offsetFrom(PcKey::F1, offset), offsetFrom(PcKey::ShiftF1, offset),
            offsetFrom(PcKey::CtrlF1, offset), offsetFrom(PcKey::AltF1, offset)};
}

// Sequences that end in a letter: CSI or SS3 with that final byte (xterm, VT220, rxvt).
struct FinalEntry {
    char final;
    ScanCodes key;
};

constexpr std::array kFinalKeys{
    FinalEntry{'A', kUp},
    FinalEntry{'B', kDown},
    FinalEntry{'C', kRight},
    FinalEntry{'D', kLeft},
    FinalEntry{'H', kHome},
    FinalEntry{'F', kEnd},
    FinalEntry{'P', functionKey(1)},
    FinalEntry{'Q', functionKey(2)},
    FinalEntry{'R', functionKey(3)},
    FinalEntry{'S', functionKey(4)},
    FinalEntry{'Z', kShiftTab},
};

// rxvt sends the cursor keys with Shift as "CSI a" to "CSI d" and with Ctrl as "SS3 a" to
// "SS3 d".
constexpr std::string_view kRxvtCursorFinals = "abcd";
constexpr int kShiftModifier = 2, kCtrlModifier = 5;
// xterm's largest modifier: Shift, Alt, Ctrl and Meta together.
constexpr int kLargestModifier = 16;

// Sequences "CSI n ~" (VT220 and the Linux console), by their number n.
struct TildeEntry {
    int number;
    ScanCodes key;
};

constexpr std::array kTildeKeys{
    TildeEntry{1, kHome},
    TildeEntry{2, kIns},
    TildeEntry{3, kDel},
    TildeEntry{4, kEnd},
    TildeEntry{5, kPgUp},
    TildeEntry{6, kPgDn},
    TildeEntry{7, kHome},
    TildeEntry{8, kEnd},
    TildeEntry{11, functionKey(1)},
    TildeEntry{12, functionKey(2)},
    TildeEntry{13, functionKey(3)},
    TildeEntry{14, functionKey(4)},
    TildeEntry{15, functionKey(5)},
    TildeEntry{17, functionKey(6)},
    TildeEntry{18, functionKey(7)},
    TildeEntry{19, functionKey(8)},
    TildeEntry{20, functionKey(9)},
    TildeEntry{21, functionKey(10)},
    TildeEntry{23, functionKey(11)},
    TildeEntry{24, functionKey(12)},
};

// The Linux console's function keys: "CSI [ A" to "CSI [ E".
constexpr std::string_view kLinuxFunctionFinals = "ABCDE";

// Alt with a letter or digit: the PC scan code of that key.
constexpr std::string_view kScanRowQ = "qwertyuiop";    // 16-25
constexpr std::string_view kScanRowA = "asdfghjkl";     // 30-38
constexpr std::string_view kScanRowZ = "zxcvbnm";       // 44-50
constexpr std::string_view kScanDigits = "1234567890";  // 120-129

// Alt with another byte: the scan code of the PC key that carries it, on the US layout; a
// shifted form counts as its key, as the PC keyboard gives it with Alt held. ("[" and "O" after
// ESC begin a sequence, and ESC after ESC is Esc and the next key: none of them is here.)
struct AltEntry {
    char byte;
    unsigned char scan;
};

constexpr std::array kAltOtherKeys{
    AltEntry{'\r', 28}, AltEntry{'\x7f', 14}, AltEntry{'\b', 14}, AltEntry{'\t', 165},
    AltEntry{' ', 57},  AltEntry{'-', 130},   AltEntry{'_', 130}, AltEntry{'=', 131},
    AltEntry{'+', 131}, AltEntry{'{', 26},    AltEntry{']', 27},  AltEntry{'}', 27},
    AltEntry{';', 39},  AltEntry{':', 39},    AltEntry{'\'', 40}, AltEntry{'"', 40},
    AltEntry{'`', 41},  AltEntry{'~', 41},    AltEntry{'\\', 43}, AltEntry{'|', 43},
    AltEntry{',', 51},  AltEntry{'<', 51},    AltEntry{'.', 52},  AltEntry{'>', 52},
    AltEntry{'/', 53},  AltEntry{'?', 53},    AltEntry{'!', 120}, AltEntry{'@', 121},
    AltEntry{'#', 122}, AltEntry{'$', 123},   AltEntry{'%', 124}, AltEntry{'^', 125},
    AltEntry{'&', 126}, AltEntry{'*', 127},   AltEntry{'(', 128}, AltEntry{')', 129},
};

// Alt with a byte that no PC key carries (another control, a character beyond ASCII) is still a
// key without a character code: PcKey::AltWithoutPcKey.
int altScanCode(char byte) {
    char lower = (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
    if (auto at = kScanRowQ.find(lower); at != std::string_view::npos) return 16 + int(at);
    if (auto at = kScanRowA.find(lower); at != std::string_view::npos) return 30 + int(at);
    if (auto at = kScanRowZ.find(lower); at != std::string_view::npos) return 44 + int(at);
    if (auto at = kScanDigits.find(lower); at != std::string_view::npos) return 120 + int(at);
    for (const auto& entry : kAltOtherKeys) {
        if (entry.byte == byte) return entry.scan;
    }
    return static_cast<int>(PcKey::AltWithoutPcKey);
}

Key altKey(char byte) {
    return Key::named(pcKeyOfScanCode(static_cast<std::uint8_t>(altScanCode(byte))));
}

std::vector<int> numbersOf(std::string_view parameters) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= parameters.size()) {
        std::size_t end = parameters.find(';', start);
        if (end == std::string_view::npos) end = parameters.size();
        int value = 0;
        std::from_chars(parameters.data() + start, parameters.data() + end, value);
        numbers.push_back(value);
        start = end + 1;
    }
    return numbers;
}

// xterm's modifier parameter: 1 + (1 for Shift) + (2 for Alt) + (4 for Ctrl).
std::optional<Key> modified(const ScanCodes& key, int modifier) {
    int bits = modifier > 1 ? modifier - 1 : 0;
    std::optional<PcKey> code = key.plain;
    if (bits & 4) {
        code = key.ctrl;
    } else if (bits & 2) {
        code = key.alt;
    } else if (bits & 1) {
        code = key.shift;
    }
    if (!code) return std::nullopt;
    return Key::named(*code);
}

std::optional<Key> keyForFinal(char final, int modifier) {
    for (const auto& entry : kFinalKeys) {
        if (entry.final == final) return modified(entry.key, modifier);
    }
    return std::nullopt;
}

// Keys carry only digits and semicolons before their final byte; private markers (terminal
// replies such as "CSI ? 1 ; 2 c") and intermediate bytes name no key.
bool plainParameters(std::string_view parameters) {
    return parameters.find_first_not_of("0123456789;") == std::string_view::npos;
}

std::optional<Key> keyForTilde(int number, int modifier) {
    for (const auto& entry : kTildeKeys) {
        if (entry.number == number) return modified(entry.key, modifier);
    }
    return std::nullopt;
}

bool isFinalByte(char byte) {
    return byte >= 0x40 && byte <= 0x7E;
}

// rxvt ends its Shift forms of "CSI n ~" in "$", which is not a final byte: "CSI 2 $".
bool isRxvtShiftFinal(std::string_view parameters) {
    return parameters.size() >= 2 && parameters.back() == '$' &&
           parameters.find_first_not_of("0123456789") == parameters.size() - 1;
}

// C1 controls are no typed characters.
bool isC1Control(char32_t character) {
    return character >= 0x80 && character <= 0x9F;
}

bool isUtf8Lead(char byte) {
    return static_cast<unsigned char>(byte) >= 0xC0;
}

DecodedInput keyInput(Key key) {
    return DecodedInput{DecodedInput::Kind::Key, key, {}, 0, 0};
}

// The key of a byte that comes on its own: DEL is Backspace, NUL the PC's Ctrl-@, SUB (Ctrl-Z)
// suspends, every other byte is its code page 437 character.
constexpr std::uint8_t kDelByte = 0x7F, kNulByte = 0x00, kSubByte = 0x1A;

Key keyOfByte(unsigned char byte) {
    if (byte == kDelByte) return kBackspaceKey;
    if (byte == kNulByte) return Key::named(PcKey::CtrlAt);
    if (byte == kSubByte) return Key::suspend();
    return Key::character(fromCodePage437(byte));
}

}  // namespace

std::optional<Key> keyForSequence(std::string_view sequence) {
    if (sequence.size() < 2) return std::nullopt;
    char introducer = sequence[0];
    if (introducer != '[' && introducer != 'O') return std::nullopt;
    std::string_view body = sequence.substr(1);
    if (introducer == '[' && body.size() == 2 && body[0] == '[') {
        auto at = kLinuxFunctionFinals.find(body[1]);
        if (at == std::string_view::npos) return std::nullopt;
        return modified(functionKey(int(at) + 1), 1);
    }
    char final = body.back();
    std::string_view parameters = body.substr(0, body.size() - 1);
    if (!plainParameters(parameters)) return std::nullopt;
    std::vector<int> numbers = numbersOf(parameters);
    int modifier = numbers.size() >= 2 ? numbers[1] : 1;
    if (introducer == 'O' && numbers.size() == 1 && numbers[0] > 1) modifier = numbers[0];
    if (modifier < 1 || modifier > kLargestModifier) return std::nullopt;
    if (final == '~' || final == '^' || final == '$') {
        if (final == '^') modifier = kCtrlModifier;
        if (final == '$') modifier = kShiftModifier;
        return keyForTilde(numbers.empty() ? 0 : numbers[0], modifier);
    }
    if (introducer == 'O' && final == 'M') return kEnterKey;
    if (auto at = kRxvtCursorFinals.find(final); at != std::string_view::npos) {
        if (!parameters.empty()) return std::nullopt;
        char upper = static_cast<char>('A' + at);
        return keyForFinal(upper, introducer == 'O' ? kCtrlModifier : kShiftModifier);
    }
    return keyForFinal(final, modifier);
}

void KeyDecoder::feed(std::string_view bytes) {
    pending_.append(bytes);
    timedOut_ = false;
}

Awaiting KeyDecoder::awaiting() const {
    if (pasting_) return Awaiting::RestOfPaste;
    if (pending_.empty()) return Awaiting::Nothing;
    if (pending_[0] == kEsc) return escapeWaitsForMore() ? Awaiting::RestOfKey : Awaiting::Nothing;
    if (encoding_ == KeyEncoding::SingleByte) return Awaiting::Nothing;
    return scanUtf8(pending_).kind == Utf8Scan::Kind::Incomplete ? Awaiting::RestOfKey
                                                                 : Awaiting::Nothing;
}

// A lone ESC and ESC with the start of a character beyond ASCII may still become a longer key; a
// sequence after ESC [ or ESC O is read through its final byte however long that takes.
bool KeyDecoder::escapeWaitsForMore() const {
    if (pending_.size() == 1) return true;
    if (encoding_ == KeyEncoding::SingleByte || !isUtf8Lead(pending_[1])) return false;
    return scanUtf8(std::string_view(pending_).substr(1)).kind == Utf8Scan::Kind::Incomplete;
}

void KeyDecoder::timedOut() {
    timedOut_ = true;
}

std::optional<DecodedInput> KeyDecoder::next() {
    if (pasting_ && timedOut_) {
        // What is held can only be the start of the closing bracket, which never came.
        pending_.clear();
        timedOut_ = false;
        return endPaste();
    }
    while (!pending_.empty()) {
        if (pasting_) return takePaste();
        std::optional<Step> step = discarding_ ? discardThroughFinal() : scanOne();
        if (!step) return std::nullopt;
        pending_.erase(0, step->used);
        if (pending_.empty()) timedOut_ = false;
        if (step->input) return step->input;
    }
    return std::nullopt;
}

// The bytes of a paste up to its closing bracket, which may not have come yet: bytes that could
// begin the bracket wait for the rest. The paste is one input once it is closed.
std::optional<DecodedInput> KeyDecoder::takePaste() {
    std::size_t end = pending_.find(kPasteEnd);
    std::size_t taken = end;
    if (end == std::string::npos) {
        taken = pending_.size();
        for (std::size_t held = std::min(kPasteEnd.size() - 1, pending_.size()); held > 0; --held) {
            if (std::string_view(pending_).substr(pending_.size() - held) ==
                kPasteEnd.substr(0, held)) {
                taken -= held;
                break;
            }
        }
    }
    std::size_t room = kMostPastedBytes - std::min(kMostPastedBytes, pasted_.size());
    pasted_.append(pending_, 0, std::min(taken, room));
    if (end == std::string::npos) {
        pending_.erase(0, taken);
        return std::nullopt;
    }
    pending_.erase(0, end + kPasteEnd.size());
    return endPaste();
}

// The paste is one input, once it is closed or once no byte came for a while: a paste whose
// closing bracket never comes must not leave the keyboard deaf.
DecodedInput KeyDecoder::endPaste() {
    pasting_ = false;
    DecodedInput paste{DecodedInput::Kind::Paste, Key::nothing(), TextLine(pastedCharacters()), 0,
                       0};
    pasted_.clear();
    return paste;
}

// The pasted characters without the controls: a paste types text, it never presses Enter, Esc
// or an editing key.
std::u32string KeyDecoder::pastedCharacters() const {
    if (encoding_ == KeyEncoding::SingleByte) return singleBytePasted();
    std::u32string characters;
    std::string_view rest(pasted_);
    while (!rest.empty()) {
        auto byte = static_cast<unsigned char>(rest[0]);
        if (byte < 0x80) {
            if (byte >= 0x20 && byte != 0x7F) characters += static_cast<char32_t>(byte);
            rest.remove_prefix(1);
            continue;
        }
        Utf8Scan scan = scanUtf8(rest);
        std::size_t length = scan.length == 0 ? 1 : scan.length;
        if (auto key = characterKey(scan)) characters += key->character();
        rest.remove_prefix(length);
    }
    return characters;
}

// A paste from a terminal that sends single bytes: its bytes without the controls, then read as
// the decoder's rule for such pastes says.
std::u32string KeyDecoder::singleBytePasted() const {
    std::string kept;
    for (char byte : pasted_) {
        auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code != 0x7F) kept += byte;
    }
    std::u32string characters;
    std::string_view rest(kept);
    while (!rest.empty()) {
        std::size_t length = 1;
        char32_t character = fromCodePage437(static_cast<unsigned char>(rest[0]));
        if (pastes_ == SingleBytePastes::Utf8WhereValid) {
            Utf8Scan scan = scanUtf8(rest);
            if (scan.kind == Utf8Scan::Kind::Character) {
                length = scan.length;
                character = scan.character;
            }
        }
        characters += character;
        rest.remove_prefix(length);
    }
    return characters;
}

// The rest of a sequence too long to be a key is dropped through its final byte, however far
// off that is, so that none of it turns into typed characters. An ESC cancels it, as it does in
// a terminal's own parser, and begins what comes next.
KeyDecoder::Step KeyDecoder::discardThroughFinal() {
    auto final = std::find_if(pending_.begin(), pending_.end(),
                              [](char byte) { return isFinalByte(byte) || byte == kEsc; });
    if (final == pending_.end()) return Step{pending_.size(), std::nullopt};
    discarding_ = false;
    auto through = static_cast<std::size_t>(final - pending_.begin());
    return Step{*final == kEsc ? through : through + 1, keyInput(Key::nothing())};
}

std::optional<KeyDecoder::Step> KeyDecoder::scanOne() {
    auto byte = static_cast<unsigned char>(pending_[0]);
    if (byte == kEsc) return scanEscape();
    if (encoding_ != KeyEncoding::SingleByte && byte >= 0x80) return scanCharacter();
    return Step{1, keyInput(keyOfByte(byte))};
}

// ESC and the byte after it, when that byte is already there (it came within the lone-Esc
// delay), are one key with Alt, never Esc and then that byte.
std::optional<KeyDecoder::Step> KeyDecoder::scanEscape() {
    if (pending_.size() == 1) {
        if (!timedOut_) return std::nullopt;
        return Step{1, keyInput(kEscKey)};
    }
    char second = pending_[1];
    if (second == '[' || second == 'O') return scanControlSequence();
    // Esc pressed twice quickly, or held down: Esc now, and the second ESC begins the next key.
    // (A terminal sends Alt-Esc so too; it counts as Esc twice.)
    if (second == kEsc) return Step{1, keyInput(kEscKey)};
    std::size_t used = 2;
    if (encoding_ != KeyEncoding::SingleByte && isUtf8Lead(second)) {
        // Alt with a character beyond ASCII: the whole character is part of the key.
        Utf8Scan character = scanUtf8(std::string_view(pending_).substr(1));
        if (character.kind == Utf8Scan::Kind::Incomplete && !timedOut_) return std::nullopt;
        used = 1 + character.length;
    }
    return Step{used, keyInput(altKey(second))};
}

// The bytes after "ESC [" or "ESC O" through the final byte.
std::optional<KeyDecoder::Step> KeyDecoder::scanControlSequence() {
    constexpr std::size_t kIntroducer = 1, kFirst = 2;
    // The Linux console's function keys carry a second '[' before their letter.
    bool linuxForm =
        pending_[kIntroducer] == '[' && pending_.size() > kFirst && pending_[kFirst] == '[';
    std::size_t at = linuxForm ? kFirst + 1 : kFirst;
    while (at < pending_.size() && !isFinalByte(pending_[at]) &&
           !isRxvtShiftFinal(std::string_view(pending_).substr(kFirst, at - kFirst + 1))) {
        // An ESC cancels the sequence unfinished, as in a terminal's own parser: Esc, then "["
        // typed within the delay, then Up is no key and then Up, never a typed "A".
        if (pending_[at] == kEsc) return Step{at, keyInput(Key::nothing())};
        if (at - kIntroducer >= kLongestSequence) {
            discarding_ = true;
            return Step{at, std::nullopt};
        }
        ++at;
    }
    if (at >= pending_.size()) return std::nullopt;
    return controlSequence(at + 1);
}

// A whole control sequence, the first `used` bytes held: a key, a mouse report, the opening of a
// paste or the cursor position report asked for.
std::optional<KeyDecoder::Step> KeyDecoder::controlSequence(std::size_t used) {
    std::string_view sequence = std::string_view(pending_).substr(1, used - 1);
    if (sequence == kX10MouseReport) {
        // A mouse report that another program left switched on means nothing, all of it.
        if (pending_.size() < used + kX10MouseBytes) return std::nullopt;
        return Step{used + kX10MouseBytes, keyInput(Key::nothing())};
    }
    if (sequence == kPasteStart) {
        pasting_ = true;
        return Step{used, std::nullopt};
    }
    if (expectReport_ && sequence.size() >= 4 && sequence[0] == '[' && sequence.back() == 'R') {
        std::vector<int> numbers = numbersOf(sequence.substr(1, sequence.size() - 2));
        if (numbers.size() == 2) {
            expectReport_ = false;
            return Step{
                used,
                DecodedInput{
                    DecodedInput::Kind::CursorReport, Key::nothing(), {}, numbers[0], numbers[1]}};
        }
    }
    return Step{used, keyInput(keyForSequence(sequence).value_or(Key::nothing()))};
}

// A character typed beyond ASCII, in UTF-8. Bytes that are no character (an overlong form, a
// surrogate, a value above U+10FFFF, a sequence cut short) mean nothing.
std::optional<KeyDecoder::Step> KeyDecoder::scanCharacter() {
    Utf8Scan scan = scanUtf8(pending_);
    if (scan.kind == Utf8Scan::Kind::Incomplete && !timedOut_) return std::nullopt;
    return Step{scan.length, keyInput(characterKey(scan).value_or(Key::nothing()))};
}

// The key of a character beyond ASCII that came whole in UTF-8: nothing for a C1 control, and
// in the DOS form for a character that code page 437 lacks.
std::optional<Key> KeyDecoder::characterKey(const Utf8Scan& scan) const {
    if (scan.kind != Utf8Scan::Kind::Character || isC1Control(scan.character)) return std::nullopt;
    if (encoding_ == KeyEncoding::Utf8AsCodePage437 && !toCodePage437(scan.character)) {
        return std::nullopt;
    }
    return Key::character(scan.character);
}

}  // namespace zelto
