#include "screen/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_printing.h"
#include "support/key_text.h"

namespace zelto {
namespace {

using testing::keys;

constexpr Key named(PcKey key) {
    return Key::named(key);
}
// A PC key that has no name of its own: Alt with a letter, an F key with a modifier.
constexpr Key scanKey(int scanCode) {
    return Key::named(pcKeyOfScanCode(static_cast<std::uint8_t>(scanCode)));
}
constexpr Key charKey(char32_t character) {
    return Key::character(character);
}
constexpr Key kNothing = Key::nothing();

// Every key the decoder gives for the bytes, with no time-out.
std::vector<Key> keysOf(KeyDecoder& decoder, std::string_view bytes) {
    decoder.feed(bytes);
    std::vector<Key> got;
    while (auto input = decoder.next()) {
        EXPECT_EQ(input->kind, DecodedInput::Kind::Key);
        got.push_back(input->key);
    }
    return got;
}

std::vector<Key> keysOf(std::string_view bytes) {
    KeyDecoder decoder;
    return keysOf(decoder, bytes);
}

// Nothing is held back: the next byte is a key of its own.
void expectNothingHeld(KeyDecoder& decoder) {
    EXPECT_EQ(keysOf(decoder, "q"), keys("q"));
}

std::string printable(std::string_view bytes) {
    std::string out;
    for (unsigned char byte : bytes) {
        if (byte == 0x1b) {
            out += "ESC";
        } else if (byte < 0x20 || byte >= 0x7f) {
            out += "<" + std::to_string(byte) + ">";
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

// The bytes a terminal sends, and the keys they are, written as pressed (see key_text.h).
struct KeyCase {
    std::string bytes;
    std::string keys;
};

void PrintTo(const KeyCase& keyCase, std::ostream* out) {
    *out << printable(keyCase.bytes);
}

// A byte as a test name can hold it: letters and digits as they are, the rest by name, as
// "CtrlC" and the like, or as "X" and the byte in hex.
std::string spelledByte(char byte) {
    static const std::pair<char, const char*> kSpelled[] = {
        {'\x1b', "Esc"}, {'[', "Bracket"}, {';', "Semicolon"}, {'~', "Tilde"},
        {'^', "Caret"},  {'$', "Dollar"},  {'?', "Question"},  {'.', "Dot"},
        {'\r', "Cr"},    {'\t', "Tab"},    {'\0', "Nul"},      {'\x7f', "Del"}};
    for (const auto& [spelled, spelling] : kSpelled) {
        if (spelled == byte) return spelling;
    }
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= 'a' && byte <= 'z')) {
        return std::string(1, byte);
    }
    if (byte >= 0x01 && byte <= 0x1a) return "Ctrl" + std::string(1, static_cast<char>('@' + byte));
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto code = static_cast<unsigned char>(byte);
    return {'X', kDigits[code >> 4], kDigits[code & 0xF]};
}

// "\x1b[1;5D" is "EscBracket1Semicolon5D".
std::string keyCaseName(const ::testing::TestParamInfo<KeyCase>& test) {
    std::string name;
    for (char byte : test.param.bytes) name += spelledByte(byte);
    return name;
}

class KeyTableTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTableTest, DecodesToThePcKey) {
    EXPECT_EQ(keysOf(GetParam().bytes), keys(GetParam().keys));
}

// xterm (CSI and SS3), VT220 and rxvt ("CSI n ~"), and the Linux console ("CSI [ A").
INSTANTIATE_TEST_SUITE_P(
    CursorAndEditingKeys, KeyTableTest,
    ::testing::Values(
        KeyCase{"\x1b[A", "<up>"}, KeyCase{"\x1bOA", "<up>"}, KeyCase{"\x1b[B", "<down>"},
        KeyCase{"\x1bOB", "<down>"}, KeyCase{"\x1b[D", "<left>"}, KeyCase{"\x1bOD", "<left>"},
        KeyCase{"\x1b[C", "<right>"}, KeyCase{"\x1bOC", "<right>"}, KeyCase{"\x1b[H", "<home>"},
        KeyCase{"\x1bOH", "<home>"}, KeyCase{"\x1b[1~", "<home>"}, KeyCase{"\x1b[7~", "<home>"},
        KeyCase{"\x1b[F", "<end>"}, KeyCase{"\x1bOF", "<end>"}, KeyCase{"\x1b[4~", "<end>"},
        KeyCase{"\x1b[8~", "<end>"}, KeyCase{"\x1b[5~", "<pageup>"},
        KeyCase{"\x1b[6~", "<pagedown>"}, KeyCase{"\x1b[2~", "<ins>"}, KeyCase{"\x1b[3~", "<del>"},
        KeyCase{"\x1b[Z", "<s-tab>"}, KeyCase{"\x1bOM", "<ret>"}),
    keyCaseName);

INSTANTIATE_TEST_SUITE_P(FunctionKeys, KeyTableTest,
                         ::testing::Values(KeyCase{"\x1bOP", "<f1>"}, KeyCase{"\x1bOQ", "<f2>"},
                                           KeyCase{"\x1bOR", "<f3>"}, KeyCase{"\x1bOS", "<f4>"},
                                           KeyCase{"\x1b[11~", "<f1>"}, KeyCase{"\x1b[12~", "<f2>"},
                                           KeyCase{"\x1b[13~", "<f3>"}, KeyCase{"\x1b[14~", "<f4>"},
                                           KeyCase{"\x1b[[A", "<f1>"}, KeyCase{"\x1b[[B", "<f2>"},
                                           KeyCase{"\x1b[[C", "<f3>"}, KeyCase{"\x1b[[D", "<f4>"},
                                           KeyCase{"\x1b[[E", "<f5>"}, KeyCase{"\x1b[15~", "<f5>"},
                                           KeyCase{"\x1b[17~", "<f6>"}, KeyCase{"\x1b[18~", "<f7>"},
                                           KeyCase{"\x1b[19~", "<f8>"}, KeyCase{"\x1b[20~", "<f9>"},
                                           KeyCase{"\x1b[21~", "<f10>"},
                                           KeyCase{"\x1b[23~", "<f11>"},
                                           KeyCase{"\x1b[24~", "<f12>"}),
                         keyCaseName);

// xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl), rxvt's "^" (Ctrl) and "$" (Shift)
// finals and lower-case letters (Shift after "[", Ctrl after "O").
INSTANTIATE_TEST_SUITE_P(
    ModifiedKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b[1;5D", "<c-left>"}, KeyCase{"\x1bOd", "<c-left>"},
                      KeyCase{"\x1b[1;5C", "<c-right>"}, KeyCase{"\x1bOc", "<c-right>"},
                      KeyCase{"\x1b[1;5F", "<c-end>"}, KeyCase{"\x1b[4;5~", "<c-end>"},
                      KeyCase{"\x1b[8^", "<c-end>"}, KeyCase{"\x1b[1;5H", "<c-home>"},
                      KeyCase{"\x1b[1;5~", "<c-home>"}, KeyCase{"\x1b[7^", "<c-home>"},
                      KeyCase{"\x1b[5;5~", "<c-pageup>"}, KeyCase{"\x1b[5^", "<c-pageup>"},
                      KeyCase{"\x1b[6;5~", "<c-pagedown>"}, KeyCase{"\x1b[6^", "<c-pagedown>"},
                      KeyCase{"\x1b[1;2A", "<up>"}, KeyCase{"\x1b[a", "<up>"},
                      KeyCase{"\x1b[d", "<left>"}, KeyCase{"\x1b[c", "<right>"},
                      KeyCase{"\x1b[2$", "<ins>"}, KeyCase{"\x1b[1;6D", "<c-left>"},
                      KeyCase{"\x1b[1;2P", "<scan:84>"}, KeyCase{"\x1b[1;5P", "<scan:94>"},
                      KeyCase{"\x1b[1;3P", "<scan:104>"}, KeyCase{"\x1bO5P", "<scan:94>"},
                      KeyCase{"\x1b[15;2~", "<scan:88>"}, KeyCase{"\x1b[21;5~", "<scan:103>"},
                      KeyCase{"\x1b[23;2~", "<scan:135>"}, KeyCase{"\x1b[24;3~", "<scan:140>"},
                      KeyCase{"\x1b[11^", "<scan:94>"}),
    keyCaseName);

INSTANTIATE_TEST_SUITE_P(
    AltKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1bq", "<scan:16>"}, KeyCase{"\x1bp", "<scan:25>"},
                      KeyCase{"\x1b"
                              "a",
                              "<scan:30>"},
                      KeyCase{"\x1bl", "<scan:38>"}, KeyCase{"\x1bz", "<scan:44>"},
                      KeyCase{"\x1bm", "<scan:50>"}, KeyCase{"\x1bQ", "<scan:16>"},
                      KeyCase{"\x1b"
                              "1",
                              "<scan:120>"},
                      KeyCase{"\x1b"
                              "0",
                              "<scan:129>"},
                      KeyCase{"\x1b"
                              "e",
                              "<scan:18>"}),
    keyCaseName);

// Alt with any other byte is a key without a character code too: the scan code of the PC key
// that carries the byte (a shifted form counts as its key), else one that no PC key has.
INSTANTIATE_TEST_SUITE_P(
    AltWithOtherKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b\r", "<scan:28>"}, KeyCase{"\x1b\x7f", "<scan:14>"},
                      KeyCase{"\x1b\x08", "<scan:14>"}, KeyCase{"\x1b\t", "<scan:165>"},
                      KeyCase{"\x1b.", "<scan:52>"}, KeyCase{"\x1b ", "<scan:57>"},
                      KeyCase{"\x1b-", "<scan:130>"}, KeyCase{"\x1b!", "<scan:120>"},
                      KeyCase{"\x1b?", "<scan:53>"}, KeyCase{"\x1b\x01", "<scan:255>"},
                      KeyCase{"\x1b\xc3\xa9", "<scan:255>"}),
    keyCaseName);

// ESC ESC is Esc, and the second ESC begins the next key: Esc held down (or Alt-Esc, which a
// terminal sends alike) is Esc at each repeat, and ESC ESC before a sequence is Esc and that key.
INSTANTIATE_TEST_SUITE_P(
    EscEsc, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b\x1b", "<esc>"}, KeyCase{"\x1b\x1b\x1b", "<esc><esc>"},
                      KeyCase{"\x1b\x1b[A", "<esc><up>"}, KeyCase{"\x1b\x1bOP", "<esc><f1>"},
                      KeyCase{"\x1b\x1b[11~", "<esc><f1>"}, KeyCase{"\x1b\x1bx", "<esc><scan:45>"}),
    keyCaseName);

// Keys with a character code, one byte each, in the order typed.
INSTANTIATE_TEST_SUITE_P(CharacterKeys, KeyTableTest,
                         ::testing::Values(KeyCase{"aE", "aE"}, KeyCase{"\r", "<ret>"},
                                           KeyCase{"\x03", "<c-c>"}, KeyCase{"\x7f", "<backspace>"},
                                           KeyCase{"\x08", "<backspace>"}, KeyCase{"\t", "<tab>"},
                                           KeyCase{"\x13\x11", "<c-s><c-q>"},
                                           KeyCase{std::string("\0", 1), "<scan:3>"},
                                           KeyCase{"\x1a", "<suspend>"}),
                         keyCaseName);

// A sequence that names no PC key is one key that means nothing: no stray characters.
INSTANTIATE_TEST_SUITE_P(
    KeysThatGiveNothing, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b[1;5A", "<nothing>"}, KeyCase{"\x1b[1;5B", "<nothing>"},
                      KeyCase{"\x1b[1;3A", "<nothing>"}, KeyCase{"\x1b[99~x", "<nothing>x"},
                      KeyCase{"\x1b[?1;2c", "<nothing>"},
                      KeyCase{"\x1b[I\x1b[O", "<nothing><nothing>"},
                      KeyCase{"\x1b[97;5u", "<nothing>"}, KeyCase{"\x1b[1;99A", "<nothing>"},
                      KeyCase{"\x1bOx", "<nothing>"}, KeyCase{"\x1b[[Z", "<nothing>"},
                      KeyCase{"\x1b[12;40R", "<nothing>"}),
    keyCaseName);

// Mouse reports that another program left switched on, and focus reports, are whole inputs that
// mean nothing: no byte of them is a key, not the column byte "E" nor the release's "m".
INSTANTIATE_TEST_SUITE_P(
    MouseAndFocusReports, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b[M E%", "<nothing>"}, KeyCase{"\x1b[M#e!x", "<nothing>x"},
                      KeyCase{"\x1b[M`\r\r", "<nothing>"}, KeyCase{"\x1b[<0;37;5M", "<nothing>"},
                      KeyCase{"\x1b[<0;69;5m\r", "<nothing><ret>"},
                      KeyCase{"\x1b[32;37;5M", "<nothing>"}, KeyCase{"\x1b[I", "<nothing>"},
                      KeyCase{"\x1b[O", "<nothing>"}),
    keyCaseName);

// An ESC inside an unfinished sequence cancels it and begins the next one, as a terminal's own
// parser does: Esc, then "[" typed within the delay, then Up is Up, never a typed "A".
INSTANTIATE_TEST_SUITE_P(EscCancelsASequence, KeyTableTest,
                         ::testing::Values(KeyCase{"\x1b[\x1b[A", "<nothing><up>"},
                                           KeyCase{"\x1b[1\x1b[A", "<nothing><up>"},
                                           KeyCase{"\x1b[[\x1b[A", "<nothing><up>"},
                                           KeyCase{"\x1bO\x1bOA", "<nothing><up>"},
                                           KeyCase{"\x1b[" + std::string(40, '1') + "\x1b[B",
                                                   "<nothing><down>"}),
                         keyCaseName);

TEST(KeyDecoderTest, ALoneEscIsTheEscKeyOnlyAfterTheTimeOut) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
    EXPECT_EQ(decoder.awaiting(), Awaiting::RestOfKey);
    decoder.timedOut();
    EXPECT_EQ(decoder.next()->key, kEscKey);
    EXPECT_EQ(decoder.awaiting(), Awaiting::Nothing);
    EXPECT_FALSE(decoder.next());
}

TEST(KeyDecoderTest, EscThenALetterInTimeIsAlt) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
    EXPECT_EQ(keysOf(decoder, "x"), keys("<scan:45>"));
}

// Esc then Enter typed ahead (during a slow pick, say) is Alt-Enter, which does nothing in the
// menu: it never takes another tagline and accepts it unseen.
TEST(KeyDecoderTest, EscThenAControlInTimeIsOneAltKey) {
    EXPECT_EQ(keysOf("\x1b\r"), keys("<scan:28>"));
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
    EXPECT_EQ(keysOf(decoder, "\x7f"), keys("<scan:14>"));
}

// The keys the decoder gives once no byte came within the delay.
std::vector<Key> keysAfterTheDelay(KeyDecoder& decoder) {
    decoder.timedOut();
    std::vector<Key> got;
    while (auto input = decoder.next()) got.push_back(input->key);
    return got;
}

// Three ESC bytes are three Esc keys, whether they come at once or with the delay between them.
TEST(KeyDecoderTest, ThreeEscBytesAreThreeEscKeysWithOrWithoutTheDelay) {
    KeyDecoder together;
    EXPECT_EQ(keysOf(together, "\x1b\x1b\x1b"), keys("<esc><esc>"));
    EXPECT_EQ(together.awaiting(), Awaiting::RestOfKey);
    EXPECT_EQ(keysAfterTheDelay(together), keys("<esc>"));
    expectNothingHeld(together);

    KeyDecoder apart;
    std::vector<Key> got;
    for (int press = 0; press < 3; ++press) {
        EXPECT_TRUE(keysOf(apart, "\x1b").empty());
        EXPECT_EQ(apart.awaiting(), Awaiting::RestOfKey);
        for (const Key& key : keysAfterTheDelay(apart)) got.push_back(key);
    }
    EXPECT_EQ(got, keys("<esc><esc><esc>"));
    expectNothingHeld(apart);
}

struct PasteCase {
    std::string name;
    KeyEncoding encoding;
    std::vector<std::string> pieces;  // the bytes as they come, read after read
    std::u32string typed;             // the paste's characters, controls dropped
    std::string keysAfter;            // written as pressed
    SingleBytePastes pastes = SingleBytePastes::CodePage437;
};

void PrintTo(const PasteCase& paste, std::ostream* out) {
    *out << paste.name;
}

class PasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTest, IsOneInputOfItsCharactersWithoutControls) {
    const PasteCase& paste = GetParam();
    KeyDecoder decoder(paste.encoding, paste.pastes);
    std::vector<DecodedInput> inputs;
    for (const std::string& piece : paste.pieces) {
        decoder.feed(piece);
        while (auto input = decoder.next()) inputs.push_back(*input);
        // Inside the paste, the wait is the paste's, never the Esc delay.
        EXPECT_NE(decoder.awaiting(), Awaiting::RestOfKey);
    }
    EXPECT_EQ(decoder.awaiting(), Awaiting::Nothing);
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs[0].kind, DecodedInput::Kind::Paste);
    EXPECT_EQ(inputs[0].pasted.characters(), paste.typed);
    std::vector<Key> after;
    for (std::size_t at = 1; at < inputs.size(); ++at) {
        EXPECT_EQ(inputs[at].kind, DecodedInput::Kind::Key);
        after.push_back(inputs[at].key);
    }
    EXPECT_EQ(after, keys(paste.keysAfter));
    expectNothingHeld(decoder);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, PasteTest,
    ::testing::Values(
        PasteCase{"LineEndsEscAndE",
                  KeyEncoding::Utf8,
                  {"\x1b[200~one\rtwo\nthree\x1b[Ae\x1b[201~"},
                  U"onetwothree[Ae",
                  {}},
        PasteCase{"KeysAfterIt", KeyEncoding::Utf8, {"\x1b[200~e\x1b[201~e\r"}, U"e", "e<ret>"},
        PasteCase{"ClosingBracketSplitAcrossReads",
                  KeyEncoding::Utf8,
                  {"\x1b[200~ab\x1b[2", "01", "~c"},
                  U"ab",
                  "c"},
        PasteCase{"AlmostTheClosingBracket",
                  KeyEncoding::Utf8,
                  {"\x1b[200~a\x1b[202~b\x1b[201~"},
                  U"a[202~b",
                  {}},
        PasteCase{"Utf8Characters",
                  KeyEncoding::Utf8,
                  {"\x1b[200~caf\xc3\xa9\t\xc2\x85\x1b[201~"},
                  U"café",
                  {}},
        PasteCase{"CodePage437",
                  KeyEncoding::Utf8AsCodePage437,
                  {"\x1b[200~caf\xc3\xa9\xe2\x82\xac\x1b[201~"},
                  U"café",
                  {}},
        // From a terminal that is not UTF-8: each byte its code page 437 character;
        // in the Unix form a valid UTF-8 sequence is its character.
        PasteCase{"SingleBytes",
                  KeyEncoding::SingleByte,
                  {"\x1b[200~caf\xc3\r\xa9\x82\x1b[201~"},
                  U"caf├⌐é",
                  {}},
        PasteCase{"SingleBytesUtf8WhereValid",
                  KeyEncoding::SingleByte,
                  {"\x1b[200~caf\xc3\r\xa9\x82\x1b[201~"},
                  U"caféé",
                  {},
                  SingleBytePastes::Utf8WhereValid},
        PasteCase{"Empty", KeyEncoding::Utf8, {"\x1b[200~\x1b[201~"}, U"", {}}),
    [](const auto& test) { return test.param.name; });

// A paste whose closing bracket has not come when the wait runs out ends there, with what came
// (the start of a closing bracket dropped); what follows is keys again.
TEST(KeyDecoderTest, AnUnclosedPasteEndsAtTheTimeOut) {
    KeyDecoder decoder;
    decoder.feed("\x1b[200~ab\x1b[20");
    EXPECT_FALSE(decoder.next());
    EXPECT_EQ(decoder.awaiting(), Awaiting::RestOfPaste);
    decoder.timedOut();
    auto paste = decoder.next();
    ASSERT_TRUE(paste);
    EXPECT_EQ(paste->kind, DecodedInput::Kind::Paste);
    EXPECT_EQ(paste->pasted.characters(), U"ab");
    EXPECT_EQ(decoder.awaiting(), Awaiting::Nothing);
    EXPECT_EQ(keysOf(decoder, "\r\x03\x1a"), keys("<ret><c-c><suspend>"));
}

TEST(KeyDecoderTest, EscTwiceEachFollowedByTheDelayIsTwoEscKeys) {
    KeyDecoder decoder;
    for (int press = 0; press < 2; ++press) {
        EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
        EXPECT_EQ(decoder.awaiting(), Awaiting::RestOfKey);
        decoder.timedOut();
        auto key = decoder.next();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->key, kEscKey);
    }
    expectNothingHeld(decoder);
}

// A key whose bytes come in two reads: what the first read leaves the decoder waiting for (the
// Esc delay only where a time-out could still end the key), then the whole key. Once "ESC [" or
// "ESC O" has come, no time-out makes it an Esc; a mouse report waits for its last bytes with no
// time limit, none of them ever a key.
struct SplitCase {
    std::string name;
    KeyEncoding encoding;
    std::string first, rest;
    Awaiting awaiting;  // after the first read
    std::string keys;   // from the rest, written as pressed
};

void PrintTo(const SplitCase& split, std::ostream* out) {
    *out << split.name;
}

class SplitAcrossReadsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAcrossReadsTest, IsWaitedForThenTakenWhole) {
    const SplitCase& split = GetParam();
    KeyDecoder decoder(split.encoding);
    EXPECT_TRUE(keysOf(decoder, split.first).empty());
    EXPECT_EQ(decoder.awaiting(), split.awaiting);
    if (split.awaiting == Awaiting::Nothing) {
        decoder.timedOut();  // no time-out changes what is held
        EXPECT_FALSE(decoder.next());
    }
    EXPECT_EQ(keysOf(decoder, split.rest), keys(split.keys));
    expectNothingHeld(decoder);
}

constexpr KeyEncoding kCodePage437 = KeyEncoding::Utf8AsCodePage437;

INSTANTIATE_TEST_SUITE_P(
    Keys, SplitAcrossReadsTest,
    ::testing::Values(
        SplitCase{"CodePage437Character", kCodePage437, "\xe2\x96", "\x91", Awaiting::RestOfKey,
                  "░"},
        SplitCase{"UnixFormCharacter", KeyEncoding::Utf8, "\xf0\x9f", "\x98\x80",
                  Awaiting::RestOfKey, "😀"},
        SplitCase{"AltWithACharacter", kCodePage437, "\x1b\xe2\x96", "\x91z", Awaiting::RestOfKey,
                  "<scan:255>z"},
        SplitCase{"ModifiedCursorKey", kCodePage437, "\x1b[1;", "5D", Awaiting::Nothing,
                  "<c-left>"},
        SplitCase{"AfterTheIntroducer", kCodePage437, "\x1b[", "1;5D", Awaiting::Nothing,
                  "<c-left>"},
        SplitCase{"LinuxFunctionKey", kCodePage437, "\x1b[[", "A", Awaiting::Nothing, "<f1>"},
        SplitCase{"Ss3Key", kCodePage437, "\x1bO", "B", Awaiting::Nothing, "<down>"},
        SplitCase{"MouseReport", kCodePage437, "\x1b[M E", "%e", Awaiting::Nothing, "<nothing>e"}),
    [](const auto& test) { return test.param.name; });

TEST(KeyDecoderTest, KeysAfterAnEndlessSequenceStillCome) {
    KeyDecoder decoder;
    std::string runaway = "\x1b[" + std::string(200, '1');
    EXPECT_TRUE(keysOf(decoder, runaway).empty());
    EXPECT_TRUE(keysOf(decoder, std::string(100, ';')).empty());
    EXPECT_EQ(keysOf(decoder, "~x\x1b[Ay"), keys("<nothing>x<up>y"));
}

class Utf8InputTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Utf8InputTest, BecomesACharacterOfCodePage437) {
    EXPECT_EQ(keysOf(GetParam().bytes), keys(GetParam().keys));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8InputTest,
    ::testing::Values(KeyCase{"\xc3\xa9", "é"}, KeyCase{"\xc3\xbc", "ü"}, KeyCase{"\xc3\x87", "Ç"},
                      KeyCase{"\xc2\xa3", "£"}, KeyCase{"\xc2\xbd", "½"}, KeyCase{"\xce\xb1", "α"},
                      KeyCase{"\xc3\x9f", "ß"}, KeyCase{"\xe2\x96\x91", "░"},
                      KeyCase{"\xe2\x95\xac", "╬"},
                      KeyCase{"\xc2\xa0", "\u00a0"},         // no-break space
                      KeyCase{"\xe2\x82\xac", "<nothing>"},  // € has no glyph
                      KeyCase{"\xe2\x98\xba", "<nothing>"},  // ☺ is not typed as 1
                      KeyCase{"\xf0\x9f\x98\x80x", "<nothing>x"},
                      KeyCase{"\x80x", "<nothing>x"},  // a stray continuation byte
                      KeyCase{"\xc3x", "<nothing>x"},  // a broken sequence
                      KeyCase{"a\xc3\xa9z", "aéz"}),
    keyCaseName);

// Bytes that are no character in UTF-8 give no character key in either form, only keys that
// mean nothing: an overlong form (C0 BC would be '<'), a surrogate, a value above U+10FFFF, a C1
// control. The bytes after them still count.
struct NoCharacterCase {
    std::string name;
    std::string bytes;
};

class NoCharacterTest : public ::testing::TestWithParam<NoCharacterCase> {};

TEST_P(NoCharacterTest, GivesNoCharacterInEitherForm) {
    for (KeyEncoding encoding : {KeyEncoding::Utf8AsCodePage437, KeyEncoding::Utf8}) {
        KeyDecoder decoder(encoding);
        std::vector<Key> got = keysOf(decoder, "a" + GetParam().bytes + "z");
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(std::vector<Key>(got.begin() + 1, got.end() - 1),
                  std::vector<Key>(got.size() - 2, kNothing));
        EXPECT_EQ(got.front(), charKey('a'));
        EXPECT_EQ(got.back(), charKey('z'))
            << (encoding == KeyEncoding::Utf8 ? "as characters" : "as code page 437");
        EXPECT_EQ(decoder.awaiting(), Awaiting::Nothing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, NoCharacterTest,
    ::testing::Values(NoCharacterCase{"OverlongLessThan", "\xc0\xbc"},
                      NoCharacterCase{"OverlongTwoByteFormOfDelete", "\xc1\xbf"},
                      NoCharacterCase{"OverlongThreeByteSlash", "\xe0\x80\xaf"},
                      NoCharacterCase{"OverlongFourByteSlash", "\xf0\x80\x80\xaf"},
                      NoCharacterCase{"HighSurrogate", "\xed\xa0\x80"},
                      NoCharacterCase{"LowSurrogate", "\xed\xbf\xbf"},
                      NoCharacterCase{"AboveTheLargestCharacter", "\xf4\x90\x80\x80"},
                      NoCharacterCase{"LeadF8", "\xf8\x88\x80\x80\x80"},
                      NoCharacterCase{"C1Control", "\xc2\x9b"}),
    [](const auto& test) { return test.param.name; });

// In the Unix text form a character typed beyond ASCII is that character, also when code page
// 437 lacks it.
class Utf8CharacterInputTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Utf8CharacterInputTest, IsTheCharacterItself) {
    KeyDecoder decoder(KeyEncoding::Utf8);
    EXPECT_EQ(keysOf(decoder, GetParam().bytes), keys(GetParam().keys));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8CharacterInputTest,
    ::testing::Values(KeyCase{"\xc3\xa9", "é"}, KeyCase{"\xe2\x82\xac", "€"},
                      KeyCase{"\xe2\x98\xba", "☺"}, KeyCase{"\xf0\x9f\x98\x80", "😀"},
                      KeyCase{"\xe4\xb8\xad", "中"}, KeyCase{"5\xe2\x82\xac!", "5€!"},
                      // a broken sequence
                      KeyCase{"\xc3x", "<nothing>x"}, KeyCase{"\x1b[A\xc3\xa9", "<up>é"}),
    keyCaseName);

TEST(KeyDecoderTest, ATruncatedUtf8CharacterMeansNothingAfterTheTimeOut) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\xc3").empty());
    decoder.timedOut();
    auto dropped = decoder.next();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->key, kNothing);
    EXPECT_FALSE(decoder.next());
    expectNothingHeld(decoder);
    EXPECT_EQ(keysOf(decoder, "y"), keys("y"));
}

// Without UTF-8 each byte is a key, its code page 437 character.
TEST(KeyDecoderTest, WithoutUtf8HighBytesAreKeysAsTheyCome) {
    KeyDecoder decoder(KeyEncoding::SingleByte);
    EXPECT_EQ(keysOf(decoder, "\x82\xe9"), keys("éΘ"));
}

TEST(KeyDecoderTest, ACursorReportIsAReportOnlyWhenExpected) {
    KeyDecoder decoder;
    // Unasked, it reads as the modified F3 it looks like.
    EXPECT_EQ(keysOf(decoder, "\x1b[1;5R"), keys("<scan:96>"));
    decoder.expectCursorReport();
    decoder.feed("a\x1b[12;34R\x1b[1;5R");
    auto first = decoder.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, DecodedInput::Kind::Key);
    EXPECT_EQ(first->key, charKey('a'));
    auto report = decoder.next();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, DecodedInput::Kind::CursorReport);
    EXPECT_EQ(report->row, 12);
    EXPECT_EQ(report->column, 34);
    // One report was expected; the next one is a key again.
    auto after = decoder.next();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->kind, DecodedInput::Kind::Key);
    EXPECT_EQ(after->key, scanKey(96));
}

TEST(KeyDecoderTest, AnExpectedReportStillLetsKeysThrough) {
    KeyDecoder decoder;
    decoder.expectCursorReport();
    EXPECT_EQ(keysOf(decoder, "\x1b[A\x1bOR"), keys("<up><f3>"));
    auto report = (decoder.feed("\x1b[25;1R"), decoder.next());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, DecodedInput::Kind::CursorReport);
    EXPECT_EQ(report->row, 25);
    EXPECT_EQ(report->column, 1);
}

TEST(KeyDecoderTest, ClearDropsWhatIsHeld) {
    KeyDecoder decoder;
    keysOf(decoder, "\x1b[1;");
    decoder.clear();
    EXPECT_EQ(keysOf(decoder, "q"), keys("q"));
}

}  // namespace
}  // namespace zelto
