#include "screen/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/key_printing.h"

namespace zelto {
namespace {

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
    std::vector<Key> keys;
    while (auto input = decoder.next()) {
        EXPECT_EQ(input->kind, DecodedInput::Kind::Key);
        keys.push_back(input->key);
    }
    return keys;
}

std::vector<Key> keysOf(std::string_view bytes) {
    KeyDecoder decoder;
    return keysOf(decoder, bytes);
}

// Nothing is held back: the next byte is a key of its own.
void expectNothingHeld(KeyDecoder& decoder) {
    EXPECT_EQ(keysOf(decoder, "q"), std::vector<Key>{Key::character('q')});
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

struct KeyCase {
    std::string bytes;
    std::vector<Key> keys;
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
    EXPECT_EQ(keysOf(GetParam().bytes), GetParam().keys);
}

// xterm (CSI and SS3), VT220 and rxvt ("CSI n ~"), and the Linux console ("CSI [ A").
INSTANTIATE_TEST_SUITE_P(
    CursorAndEditingKeys, KeyTableTest,
    ::testing::Values(
        KeyCase{"\x1b[A", {named(PcKey::Up)}}, KeyCase{"\x1bOA", {named(PcKey::Up)}},
        KeyCase{"\x1b[B", {named(PcKey::Down)}}, KeyCase{"\x1bOB", {named(PcKey::Down)}},
        KeyCase{"\x1b[D", {named(PcKey::Left)}}, KeyCase{"\x1bOD", {named(PcKey::Left)}},
        KeyCase{"\x1b[C", {named(PcKey::Right)}}, KeyCase{"\x1bOC", {named(PcKey::Right)}},
        KeyCase{"\x1b[H", {named(PcKey::Home)}}, KeyCase{"\x1bOH", {named(PcKey::Home)}},
        KeyCase{"\x1b[1~", {named(PcKey::Home)}}, KeyCase{"\x1b[7~", {named(PcKey::Home)}},
        KeyCase{"\x1b[F", {named(PcKey::End)}}, KeyCase{"\x1bOF", {named(PcKey::End)}},
        KeyCase{"\x1b[4~", {named(PcKey::End)}}, KeyCase{"\x1b[8~", {named(PcKey::End)}},
        KeyCase{"\x1b[5~", {named(PcKey::PgUp)}}, KeyCase{"\x1b[6~", {named(PcKey::PgDn)}},
        KeyCase{"\x1b[2~", {named(PcKey::Ins)}}, KeyCase{"\x1b[3~", {named(PcKey::Del)}},
        KeyCase{"\x1b[Z", {named(PcKey::ShiftTab)}}, KeyCase{"\x1bOM", {kEnterKey}}),
    keyCaseName);

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, KeyTableTest,
    ::testing::Values(
        KeyCase{"\x1bOP", {named(PcKey::F1)}}, KeyCase{"\x1bOQ", {named(PcKey::F2)}},
        KeyCase{"\x1bOR", {named(PcKey::F3)}}, KeyCase{"\x1bOS", {named(PcKey::F4)}},
        KeyCase{"\x1b[11~", {named(PcKey::F1)}}, KeyCase{"\x1b[12~", {named(PcKey::F2)}},
        KeyCase{"\x1b[13~", {named(PcKey::F3)}}, KeyCase{"\x1b[14~", {named(PcKey::F4)}},
        KeyCase{"\x1b[[A", {named(PcKey::F1)}}, KeyCase{"\x1b[[B", {named(PcKey::F2)}},
        KeyCase{"\x1b[[C", {named(PcKey::F3)}}, KeyCase{"\x1b[[D", {named(PcKey::F4)}},
        KeyCase{"\x1b[[E", {named(PcKey::F5)}}, KeyCase{"\x1b[15~", {named(PcKey::F5)}},
        KeyCase{"\x1b[17~", {named(PcKey::F6)}}, KeyCase{"\x1b[18~", {named(PcKey::F7)}},
        KeyCase{"\x1b[19~", {named(PcKey::F8)}}, KeyCase{"\x1b[20~", {named(PcKey::F9)}},
        KeyCase{"\x1b[21~", {named(PcKey::F10)}}, KeyCase{"\x1b[23~", {named(PcKey::F11)}},
        KeyCase{"\x1b[24~", {named(PcKey::F12)}}),
    keyCaseName);

// xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl), rxvt's "^" (Ctrl) and "$" (Shift)
// finals and lower-case letters (Shift after "[", Ctrl after "O").
INSTANTIATE_TEST_SUITE_P(
    ModifiedKeys, KeyTableTest,
    ::testing::Values(
        KeyCase{"\x1b[1;5D", {named(PcKey::CtrlLeft)}}, KeyCase{"\x1bOd", {named(PcKey::CtrlLeft)}},
        KeyCase{"\x1b[1;5C", {named(PcKey::CtrlRight)}},
        KeyCase{"\x1bOc", {named(PcKey::CtrlRight)}}, KeyCase{"\x1b[1;5F", {named(PcKey::CtrlEnd)}},
        KeyCase{"\x1b[4;5~", {named(PcKey::CtrlEnd)}}, KeyCase{"\x1b[8^", {named(PcKey::CtrlEnd)}},
        KeyCase{"\x1b[1;5H", {named(PcKey::CtrlHome)}},
        KeyCase{"\x1b[1;5~", {named(PcKey::CtrlHome)}},
        KeyCase{"\x1b[7^", {named(PcKey::CtrlHome)}},
        KeyCase{"\x1b[5;5~", {named(PcKey::CtrlPgUp)}},
        KeyCase{"\x1b[5^", {named(PcKey::CtrlPgUp)}},
        KeyCase{"\x1b[6;5~", {named(PcKey::CtrlPgDn)}},
        KeyCase{"\x1b[6^", {named(PcKey::CtrlPgDn)}}, KeyCase{"\x1b[1;2A", {named(PcKey::Up)}},
        KeyCase{"\x1b[a", {named(PcKey::Up)}}, KeyCase{"\x1b[d", {named(PcKey::Left)}},
        KeyCase{"\x1b[c", {named(PcKey::Right)}}, KeyCase{"\x1b[2$", {named(PcKey::Ins)}},
        KeyCase{"\x1b[1;6D", {named(PcKey::CtrlLeft)}},
        KeyCase{"\x1b[1;2P", {named(PcKey::ShiftF1)}}, KeyCase{"\x1b[1;5P", {named(PcKey::CtrlF1)}},
        KeyCase{"\x1b[1;3P", {named(PcKey::AltF1)}}, KeyCase{"\x1bO5P", {named(PcKey::CtrlF1)}},
        KeyCase{"\x1b[15;2~", {scanKey(88)}}, KeyCase{"\x1b[21;5~", {scanKey(103)}},
        KeyCase{"\x1b[23;2~", {named(PcKey::ShiftF11)}},
        KeyCase{"\x1b[24;3~", {named(PcKey::AltF12)}}, KeyCase{"\x1b[11^", {named(PcKey::CtrlF1)}}),
    keyCaseName);

INSTANTIATE_TEST_SUITE_P(
    AltKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1bq", {scanKey(16)}}, KeyCase{"\x1bp", {scanKey(25)}},
                      KeyCase{"\x1b"
                              "a",
                              {scanKey(30)}},
                      KeyCase{"\x1bl", {scanKey(38)}}, KeyCase{"\x1bz", {scanKey(44)}},
                      KeyCase{"\x1bm", {scanKey(50)}}, KeyCase{"\x1bQ", {scanKey(16)}},
                      KeyCase{"\x1b"
                              "1",
                              {scanKey(120)}},
                      KeyCase{"\x1b"
                              "0",
                              {scanKey(129)}},
                      KeyCase{"\x1b"
                              "e",
                              {scanKey(18)}}),
    keyCaseName);

// Alt with any other byte is a key without a character code too: the scan code of the PC key
// that carries the byte (a shifted form counts as its key), else one that no PC key has.
INSTANTIATE_TEST_SUITE_P(
    AltWithOtherKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b\r", {named(PcKey::AltEnter)}},
                      KeyCase{"\x1b\x7f", {named(PcKey::AltBackspace)}},
                      KeyCase{"\x1b\x08", {named(PcKey::AltBackspace)}},
                      KeyCase{"\x1b\t", {named(PcKey::AltTab)}}, KeyCase{"\x1b.", {scanKey(52)}},
                      KeyCase{"\x1b ", {scanKey(57)}}, KeyCase{"\x1b-", {scanKey(130)}},
                      KeyCase{"\x1b!", {scanKey(120)}}, KeyCase{"\x1b?", {scanKey(53)}},
                      KeyCase{"\x1b\x01", {named(PcKey::AltWithoutPcKey)}},
                      KeyCase{"\x1b\xc3\xa9", {named(PcKey::AltWithoutPcKey)}}),
    keyCaseName);

// ESC ESC is Esc, and the second ESC begins the next key: Esc held down (or Alt-Esc, which a
// terminal sends alike) is Esc at each repeat, and ESC ESC before a sequence is Esc and that key.
INSTANTIATE_TEST_SUITE_P(EscEsc, KeyTableTest,
                         ::testing::Values(KeyCase{"\x1b\x1b", {kEscKey}},
                                           KeyCase{"\x1b\x1b\x1b", {kEscKey, kEscKey}},
                                           KeyCase{"\x1b\x1b[A", {kEscKey, named(PcKey::Up)}},
                                           KeyCase{"\x1b\x1bOP", {kEscKey, named(PcKey::F1)}},
                                           KeyCase{"\x1b\x1b[11~", {kEscKey, named(PcKey::F1)}},
                                           KeyCase{"\x1b\x1bx", {kEscKey, scanKey(45)}}),
                         keyCaseName);

// Keys with a character code, one byte each, in the order typed.
INSTANTIATE_TEST_SUITE_P(
    CharacterKeys, KeyTableTest,
    ::testing::Values(KeyCase{"aE", {charKey('a'), charKey('E')}}, KeyCase{"\r", {kEnterKey}},
                      KeyCase{"\x03", {charKey(3)}}, KeyCase{"\x7f", {kBackspaceKey}},
                      KeyCase{"\x08", {kBackspaceKey}}, KeyCase{"\t", {charKey(9)}},
                      KeyCase{"\x13\x11", {charKey(19), charKey(17)}},
                      KeyCase{std::string("\0", 1), {named(PcKey::CtrlAt)}},
                      KeyCase{"\x1a", {Key::suspend()}}),
    keyCaseName);

// A sequence that names no PC key is one key that means nothing: no stray characters.
INSTANTIATE_TEST_SUITE_P(
    KeysThatGiveNothing, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b[1;5A", {kNothing}}, KeyCase{"\x1b[1;5B", {kNothing}},
                      KeyCase{"\x1b[1;3A", {kNothing}},
                      KeyCase{"\x1b[99~x", {kNothing, charKey('x')}},
                      KeyCase{"\x1b[?1;2c", {kNothing}},
                      KeyCase{"\x1b[I\x1b[O", {kNothing, kNothing}},
                      KeyCase{"\x1b[97;5u", {kNothing}}, KeyCase{"\x1b[1;99A", {kNothing}},
                      KeyCase{"\x1bOx", {kNothing}}, KeyCase{"\x1b[[Z", {kNothing}},
                      KeyCase{"\x1b[12;40R", {kNothing}}),
    keyCaseName);

// Mouse reports that another program left switched on, and focus reports, are whole inputs that
// mean nothing: no byte of them is a key, not the column byte "E" nor the release's "m".
INSTANTIATE_TEST_SUITE_P(MouseAndFocusReports, KeyTableTest,
                         ::testing::Values(KeyCase{"\x1b[M E%", {kNothing}},
                                           KeyCase{"\x1b[M#e!x", {kNothing, charKey('x')}},
                                           KeyCase{"\x1b[M`\r\r", {kNothing}},
                                           KeyCase{"\x1b[<0;37;5M", {kNothing}},
                                           KeyCase{"\x1b[<0;69;5m\r", {kNothing, kEnterKey}},
                                           KeyCase{"\x1b[32;37;5M", {kNothing}},
                                           KeyCase{"\x1b[I", {kNothing}},
                                           KeyCase{"\x1b[O", {kNothing}}),
                         keyCaseName);

// An ESC inside an unfinished sequence cancels it and begins the next one, as a terminal's own
// parser does: Esc, then "[" typed within the delay, then Up is Up, never a typed "A".
INSTANTIATE_TEST_SUITE_P(EscCancelsASequence, KeyTableTest,
                         ::testing::Values(KeyCase{"\x1b[\x1b[A", {kNothing, named(PcKey::Up)}},
                                           KeyCase{"\x1b[1\x1b[A", {kNothing, named(PcKey::Up)}},
                                           KeyCase{"\x1b[[\x1b[A", {kNothing, named(PcKey::Up)}},
                                           KeyCase{"\x1bO\x1bOA", {kNothing, named(PcKey::Up)}},
                                           KeyCase{"\x1b[" + std::string(40, '1') + "\x1b[B",
                                                   {kNothing, named(PcKey::Down)}}),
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
    EXPECT_EQ(keysOf(decoder, "x"), std::vector<Key>{scanKey(45)});
}

// Esc then Enter typed ahead (during a slow pick, say) is Alt-Enter, which does nothing in the
// menu: it never takes another tagline and accepts it unseen.
TEST(KeyDecoderTest, EscThenAControlInTimeIsOneAltKey) {
    EXPECT_EQ(keysOf("\x1b\r"), std::vector<Key>{named(PcKey::AltEnter)});
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
    EXPECT_EQ(keysOf(decoder, "\x7f"), std::vector<Key>{named(PcKey::AltBackspace)});
}

// The keys the decoder gives once no byte came within the delay.
std::vector<Key> keysAfterTheDelay(KeyDecoder& decoder) {
    decoder.timedOut();
    std::vector<Key> keys;
    while (auto input = decoder.next()) keys.push_back(input->key);
    return keys;
}

// Three ESC bytes are three Esc keys, whether they come at once or with the delay between them.
TEST(KeyDecoderTest, ThreeEscBytesAreThreeEscKeysWithOrWithoutTheDelay) {
    KeyDecoder together;
    EXPECT_EQ(keysOf(together, "\x1b\x1b\x1b"), (std::vector<Key>{kEscKey, kEscKey}));
    EXPECT_EQ(together.awaiting(), Awaiting::RestOfKey);
    EXPECT_EQ(keysAfterTheDelay(together), std::vector<Key>{kEscKey});
    expectNothingHeld(together);

    KeyDecoder apart;
    std::vector<Key> keys;
    for (int press = 0; press < 3; ++press) {
        EXPECT_TRUE(keysOf(apart, "\x1b").empty());
        EXPECT_EQ(apart.awaiting(), Awaiting::RestOfKey);
        for (const Key& key : keysAfterTheDelay(apart)) keys.push_back(key);
    }
    EXPECT_EQ(keys, std::vector<Key>(3, kEscKey));
    expectNothingHeld(apart);
}

// A mouse report whose three bytes have not all come waits for them, with no time limit: none
// of them is ever a key.
TEST(KeyDecoderTest, AMouseReportCutShortWaitsForItsLastBytes) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b[M E").empty());
    EXPECT_EQ(decoder.awaiting(), Awaiting::Nothing);
    EXPECT_EQ(keysOf(decoder, "%e"), (std::vector<Key>{kNothing, charKey('e')}));
}

struct PasteCase {
    std::string name;
    KeyEncoding encoding;
    std::vector<std::string> pieces;  // the bytes as they come, read after read
    std::u32string typed;             // the paste's characters, controls dropped
    std::vector<Key> keysAfter;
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
    EXPECT_EQ(after, paste.keysAfter);
    expectNothingHeld(decoder);
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, PasteTest,
    ::testing::Values(PasteCase{"LineEndsEscAndE",
                                KeyEncoding::Utf8,
                                {"\x1b[200~one\rtwo\nthree\x1b[Ae\x1b[201~"},
                                U"onetwothree[Ae",
                                {}},
                      PasteCase{"KeysAfterIt",
                                KeyEncoding::Utf8,
                                {"\x1b[200~e\x1b[201~e\r"},
                                U"e",
                                {charKey('e'), kEnterKey}},
                      PasteCase{"ClosingBracketSplitAcrossReads",
                                KeyEncoding::Utf8,
                                {"\x1b[200~ab\x1b[2", "01", "~c"},
                                U"ab",
                                {charKey('c')}},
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

TEST(KeyDecoderTest, AltWithACharacterSplitAcrossReadsIsWaitedFor) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b\xe2\x96").empty());
    EXPECT_EQ(decoder.awaiting(), Awaiting::RestOfKey);
    EXPECT_EQ(keysOf(decoder, "\x91z"),
              (std::vector<Key>{named(PcKey::AltWithoutPcKey), charKey('z')}));
}

TEST(KeyDecoderTest, ASequenceSplitAcrossReadsIsReadThroughItsFinalByte) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b[").empty());
    EXPECT_EQ(decoder.awaiting(), Awaiting::Nothing);
    decoder.timedOut();  // once "ESC [" has come, no time-out makes it an Esc
    EXPECT_TRUE(keysOf(decoder, "1;").empty());
    EXPECT_EQ(keysOf(decoder, "5D"), std::vector<Key>{named(PcKey::CtrlLeft)});
    EXPECT_TRUE(keysOf(decoder, "\x1b[[").empty());
    EXPECT_EQ(keysOf(decoder, "A"), std::vector<Key>{named(PcKey::F1)});
    EXPECT_TRUE(keysOf(decoder, "\x1bO").empty());
    EXPECT_EQ(keysOf(decoder, "B"), std::vector<Key>{named(PcKey::Down)});
}

TEST(KeyDecoderTest, KeysAfterAnEndlessSequenceStillCome) {
    KeyDecoder decoder;
    std::string runaway = "\x1b[" + std::string(200, '1');
    EXPECT_TRUE(keysOf(decoder, runaway).empty());
    EXPECT_TRUE(keysOf(decoder, std::string(100, ';')).empty());
    EXPECT_EQ(keysOf(decoder, "~x\x1b[Ay"),
              (std::vector<Key>{kNothing, charKey('x'), named(PcKey::Up), charKey('y')}));
}

class Utf8InputTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Utf8InputTest, BecomesACharacterOfCodePage437) {
    EXPECT_EQ(keysOf(GetParam().bytes), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8InputTest,
    ::testing::Values(KeyCase{"\xc3\xa9", {charKey(U'é')}}, KeyCase{"\xc3\xbc", {charKey(U'ü')}},
                      KeyCase{"\xc3\x87", {charKey(U'Ç')}}, KeyCase{"\xc2\xa3", {charKey(U'£')}},
                      KeyCase{"\xc2\xbd", {charKey(U'½')}}, KeyCase{"\xce\xb1", {charKey(U'α')}},
                      KeyCase{"\xc3\x9f", {charKey(U'ß')}},
                      KeyCase{"\xe2\x96\x91", {charKey(U'░')}},
                      KeyCase{"\xe2\x95\xac", {charKey(U'╬')}},
                      KeyCase{"\xc2\xa0", {charKey(U'\u00a0')}},  // no-break space
                      KeyCase{"\xe2\x82\xac", {kNothing}},        // € has no glyph
                      KeyCase{"\xe2\x98\xba", {kNothing}},        // ☺ is not typed as 1
                      KeyCase{"\xf0\x9f\x98\x80x", {kNothing, charKey('x')}},
                      KeyCase{"\x80x", {kNothing, charKey('x')}},  // a stray continuation byte
                      KeyCase{"\xc3x", {kNothing, charKey('x')}},  // a broken sequence
                      KeyCase{"a\xc3\xa9z", {charKey('a'), charKey(U'é'), charKey('z')}}),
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
        std::vector<Key> keys = keysOf(decoder, "a" + GetParam().bytes + "z");
        ASSERT_GE(keys.size(), 3u);
        EXPECT_EQ(std::vector<Key>(keys.begin() + 1, keys.end() - 1),
                  std::vector<Key>(keys.size() - 2, kNothing));
        EXPECT_EQ(keys.front(), charKey('a'));
        EXPECT_EQ(keys.back(), charKey('z'))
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
    EXPECT_EQ(keysOf(decoder, GetParam().bytes), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8CharacterInputTest,
    ::testing::Values(KeyCase{"\xc3\xa9", {charKey(U'é')}},
                      KeyCase{"\xe2\x82\xac", {charKey(U'€')}},
                      KeyCase{"\xe2\x98\xba", {charKey(U'☺')}},
                      KeyCase{"\xf0\x9f\x98\x80", {charKey(U'😀')}},
                      KeyCase{"\xe4\xb8\xad", {charKey(U'中')}},
                      KeyCase{"5\xe2\x82\xac!", {charKey('5'), charKey(U'€'), charKey('!')}},
                      // a broken sequence
                      KeyCase{"\xc3x", {kNothing, charKey('x')}},
                      KeyCase{"\x1b[A\xc3\xa9", {named(PcKey::Up), charKey(U'é')}}),
    keyCaseName);

TEST(KeyDecoderTest, ACharacterSplitAcrossReadsIsWaitedForInTheUnixForm) {
    KeyDecoder decoder(KeyEncoding::Utf8);
    EXPECT_TRUE(keysOf(decoder, "\xf0\x9f").empty());
    EXPECT_EQ(decoder.awaiting(), Awaiting::RestOfKey);
    EXPECT_EQ(keysOf(decoder, "\x98\x80"), std::vector<Key>{charKey(U'😀')});
}

TEST(KeyDecoderTest, AUtf8CharacterSplitAcrossReadsIsWaitedFor) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\xe2\x96").empty());
    EXPECT_EQ(decoder.awaiting(), Awaiting::RestOfKey);
    EXPECT_EQ(keysOf(decoder, "\x91"), std::vector<Key>{charKey(U'░')});
}

TEST(KeyDecoderTest, ATruncatedUtf8CharacterMeansNothingAfterTheTimeOut) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\xc3").empty());
    decoder.timedOut();
    auto dropped = decoder.next();
    ASSERT_TRUE(dropped);
    EXPECT_EQ(dropped->key, kNothing);
    EXPECT_FALSE(decoder.next());
    expectNothingHeld(decoder);
    EXPECT_EQ(keysOf(decoder, "y"), std::vector<Key>{charKey('y')});
}

// Without UTF-8 each byte is a key, its code page 437 character.
TEST(KeyDecoderTest, WithoutUtf8HighBytesAreKeysAsTheyCome) {
    KeyDecoder decoder(KeyEncoding::SingleByte);
    EXPECT_EQ(keysOf(decoder, "\x82\xe9"), (std::vector<Key>{charKey(U'é'), charKey(U'Θ')}));
}

TEST(KeyDecoderTest, ACursorReportIsAReportOnlyWhenExpected) {
    KeyDecoder decoder;
    // Unasked, it reads as the modified F3 it looks like.
    EXPECT_EQ(keysOf(decoder, "\x1b[1;5R"), std::vector<Key>{scanKey(96)});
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
    EXPECT_EQ(keysOf(decoder, "\x1b[A\x1bOR"),
              (std::vector<Key>{named(PcKey::Up), named(PcKey::F3)}));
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
    EXPECT_EQ(keysOf(decoder, "q"), std::vector<Key>{charKey('q')});
}

}  // namespace
}  // namespace zelto
