#include "screen/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zelto {
namespace {

Text pcKey(int scanCode) {
    return Text{'\0', static_cast<char>(scanCode)};
}
Text charKey(int code) {
    return Text(1, static_cast<char>(code));
}

// Every key the decoder gives for the bytes, with no time-out.
std::vector<Text> keysOf(KeyDecoder& decoder, std::string_view bytes) {
    decoder.feed(bytes);
    std::vector<Text> keys;
    while (auto input = decoder.next()) {
        EXPECT_EQ(input->kind, DecodedInput::Kind::Key);
        keys.push_back(input->key);
    }
    return keys;
}

std::vector<Text> keysOf(std::string_view bytes) {
    KeyDecoder decoder;
    return keysOf(decoder, bytes);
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
    std::vector<Text> keys;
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
    ::testing::Values(KeyCase{"\x1b[A", {pcKey(72)}}, KeyCase{"\x1bOA", {pcKey(72)}},
                      KeyCase{"\x1b[B", {pcKey(80)}}, KeyCase{"\x1bOB", {pcKey(80)}},
                      KeyCase{"\x1b[D", {pcKey(75)}}, KeyCase{"\x1bOD", {pcKey(75)}},
                      KeyCase{"\x1b[C", {pcKey(77)}}, KeyCase{"\x1bOC", {pcKey(77)}},
                      KeyCase{"\x1b[H", {pcKey(71)}}, KeyCase{"\x1bOH", {pcKey(71)}},
                      KeyCase{"\x1b[1~", {pcKey(71)}}, KeyCase{"\x1b[7~", {pcKey(71)}},
                      KeyCase{"\x1b[F", {pcKey(79)}}, KeyCase{"\x1bOF", {pcKey(79)}},
                      KeyCase{"\x1b[4~", {pcKey(79)}}, KeyCase{"\x1b[8~", {pcKey(79)}},
                      KeyCase{"\x1b[5~", {pcKey(73)}}, KeyCase{"\x1b[6~", {pcKey(81)}},
                      KeyCase{"\x1b[2~", {pcKey(82)}}, KeyCase{"\x1b[3~", {pcKey(83)}},
                      KeyCase{"\x1b[Z", {pcKey(15)}}, KeyCase{"\x1bOM", {charKey(13)}}),
    keyCaseName);

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1bOP", {pcKey(59)}}, KeyCase{"\x1bOQ", {pcKey(60)}},
                      KeyCase{"\x1bOR", {pcKey(61)}}, KeyCase{"\x1bOS", {pcKey(62)}},
                      KeyCase{"\x1b[11~", {pcKey(59)}}, KeyCase{"\x1b[12~", {pcKey(60)}},
                      KeyCase{"\x1b[13~", {pcKey(61)}}, KeyCase{"\x1b[14~", {pcKey(62)}},
                      KeyCase{"\x1b[[A", {pcKey(59)}}, KeyCase{"\x1b[[B", {pcKey(60)}},
                      KeyCase{"\x1b[[C", {pcKey(61)}}, KeyCase{"\x1b[[D", {pcKey(62)}},
                      KeyCase{"\x1b[[E", {pcKey(63)}}, KeyCase{"\x1b[15~", {pcKey(63)}},
                      KeyCase{"\x1b[17~", {pcKey(64)}}, KeyCase{"\x1b[18~", {pcKey(65)}},
                      KeyCase{"\x1b[19~", {pcKey(66)}}, KeyCase{"\x1b[20~", {pcKey(67)}},
                      KeyCase{"\x1b[21~", {pcKey(68)}}, KeyCase{"\x1b[23~", {pcKey(133)}},
                      KeyCase{"\x1b[24~", {pcKey(134)}}),
    keyCaseName);

// xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl), rxvt's "^" (Ctrl) and "$" (Shift)
// finals and lower-case letters (Shift after "[", Ctrl after "O").
INSTANTIATE_TEST_SUITE_P(
    ModifiedKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b[1;5D", {pcKey(115)}}, KeyCase{"\x1bOd", {pcKey(115)}},
                      KeyCase{"\x1b[1;5C", {pcKey(116)}}, KeyCase{"\x1bOc", {pcKey(116)}},
                      KeyCase{"\x1b[1;5F", {pcKey(117)}}, KeyCase{"\x1b[4;5~", {pcKey(117)}},
                      KeyCase{"\x1b[8^", {pcKey(117)}}, KeyCase{"\x1b[1;5H", {pcKey(119)}},
                      KeyCase{"\x1b[1;5~", {pcKey(119)}}, KeyCase{"\x1b[7^", {pcKey(119)}},
                      KeyCase{"\x1b[5;5~", {pcKey(132)}}, KeyCase{"\x1b[5^", {pcKey(132)}},
                      KeyCase{"\x1b[6;5~", {pcKey(118)}}, KeyCase{"\x1b[6^", {pcKey(118)}},
                      KeyCase{"\x1b[1;2A", {pcKey(72)}}, KeyCase{"\x1b[a", {pcKey(72)}},
                      KeyCase{"\x1b[d", {pcKey(75)}}, KeyCase{"\x1b[c", {pcKey(77)}},
                      KeyCase{"\x1b[2$", {pcKey(82)}}, KeyCase{"\x1b[1;6D", {pcKey(115)}},
                      KeyCase{"\x1b[1;2P", {pcKey(84)}}, KeyCase{"\x1b[1;5P", {pcKey(94)}},
                      KeyCase{"\x1b[1;3P", {pcKey(104)}}, KeyCase{"\x1bO5P", {pcKey(94)}},
                      KeyCase{"\x1b[15;2~", {pcKey(88)}}, KeyCase{"\x1b[21;5~", {pcKey(103)}},
                      KeyCase{"\x1b[23;2~", {pcKey(135)}}, KeyCase{"\x1b[24;3~", {pcKey(140)}},
                      KeyCase{"\x1b[11^", {pcKey(94)}}),
    keyCaseName);

INSTANTIATE_TEST_SUITE_P(
    AltKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1bq", {pcKey(16)}}, KeyCase{"\x1bp", {pcKey(25)}},
                      KeyCase{"\x1b"
                              "a",
                              {pcKey(30)}},
                      KeyCase{"\x1bl", {pcKey(38)}}, KeyCase{"\x1bz", {pcKey(44)}},
                      KeyCase{"\x1bm", {pcKey(50)}}, KeyCase{"\x1bQ", {pcKey(16)}},
                      KeyCase{"\x1b"
                              "1",
                              {pcKey(120)}},
                      KeyCase{"\x1b"
                              "0",
                              {pcKey(129)}},
                      KeyCase{"\x1b"
                              "e",
                              {pcKey(18)}}),
    keyCaseName);

// Alt with any other byte is a key without a character code too: the scan code of the PC key
// that carries the byte (a shifted form counts as its key), else one that no PC key has.
INSTANTIATE_TEST_SUITE_P(
    AltWithOtherKeys, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b\r", {pcKey(28)}}, KeyCase{"\x1b\x7f", {pcKey(14)}},
                      KeyCase{"\x1b\x08", {pcKey(14)}}, KeyCase{"\x1b\t", {pcKey(165)}},
                      KeyCase{"\x1b.", {pcKey(52)}}, KeyCase{"\x1b ", {pcKey(57)}},
                      KeyCase{"\x1b-", {pcKey(130)}}, KeyCase{"\x1b!", {pcKey(120)}},
                      KeyCase{"\x1b?", {pcKey(53)}}, KeyCase{"\x1b\x01", {pcKey(255)}},
                      KeyCase{"\x1b\xc3\xa9", {pcKey(255)}}),
    keyCaseName);

// ESC ESC is Esc, and the second ESC begins the next key: Esc held down (or Alt-Esc, which a
// terminal sends alike) is Esc at each repeat, and ESC ESC before a sequence is Esc and that key.
INSTANTIATE_TEST_SUITE_P(EscEsc, KeyTableTest,
                         ::testing::Values(KeyCase{"\x1b\x1b", {charKey(27)}},
                                           KeyCase{"\x1b\x1b\x1b", {charKey(27), charKey(27)}},
                                           KeyCase{"\x1b\x1b[A", {charKey(27), pcKey(72)}},
                                           KeyCase{"\x1b\x1bOP", {charKey(27), pcKey(59)}},
                                           KeyCase{"\x1b\x1b[11~", {charKey(27), pcKey(59)}},
                                           KeyCase{"\x1b\x1bx", {charKey(27), pcKey(45)}}),
                         keyCaseName);

// Keys with a character code, one byte each, in the order typed.
INSTANTIATE_TEST_SUITE_P(
    CharacterKeys, KeyTableTest,
    ::testing::Values(KeyCase{"aE", {charKey('a'), charKey('E')}}, KeyCase{"\r", {charKey(13)}},
                      KeyCase{"\x03", {charKey(3)}}, KeyCase{"\x7f", {charKey(8)}},
                      KeyCase{"\x08", {charKey(8)}}, KeyCase{"\t", {charKey(9)}},
                      KeyCase{"\x13\x11", {charKey(19), charKey(17)}},
                      KeyCase{std::string("\0", 1), {pcKey(3)}}),
    keyCaseName);

// A sequence that names no PC key is one key that means nothing: no stray characters.
INSTANTIATE_TEST_SUITE_P(KeysThatGiveNothing, KeyTableTest,
                         ::testing::Values(KeyCase{"\x1b[1;5A", {}}, KeyCase{"\x1b[1;5B", {}},
                                           KeyCase{"\x1b[1;3A", {}},
                                           KeyCase{"\x1b[99~x", {charKey('x')}},
                                           KeyCase{"\x1b[?1;2c", {}}, KeyCase{"\x1b[I\x1b[O", {}},
                                           KeyCase{"\x1b[97;5u", {}}, KeyCase{"\x1b[1;99A", {}},
                                           KeyCase{"\x1bOx", {}}, KeyCase{"\x1b[[Z", {}},
                                           KeyCase{"\x1b[12;40R", {}}),
                         keyCaseName);

// Mouse reports that another program left switched on, and focus reports, are whole inputs that
// mean nothing: no byte of them is a key, not the column byte "E" nor the release's "m".
INSTANTIATE_TEST_SUITE_P(MouseAndFocusReports, KeyTableTest,
                         ::testing::Values(KeyCase{"\x1b[M E%", {}},
                                           KeyCase{"\x1b[M#e!x", {charKey('x')}},
                                           KeyCase{"\x1b[M`\r\r", {}}, KeyCase{"\x1b[<0;37;5M", {}},
                                           KeyCase{"\x1b[<0;69;5m\r", {charKey(13)}},
                                           KeyCase{"\x1b[32;37;5M", {}}, KeyCase{"\x1b[I", {}},
                                           KeyCase{"\x1b[O", {}}),
                         keyCaseName);

// An ESC inside an unfinished sequence cancels it and begins the next one, as a terminal's own
// parser does: Esc, then "[" typed within the delay, then Up is Up, never a typed "A".
INSTANTIATE_TEST_SUITE_P(
    EscCancelsASequence, KeyTableTest,
    ::testing::Values(KeyCase{"\x1b[\x1b[A", {pcKey(72)}}, KeyCase{"\x1b[1\x1b[A", {pcKey(72)}},
                      KeyCase{"\x1b[[\x1b[A", {pcKey(72)}}, KeyCase{"\x1bO\x1bOA", {pcKey(72)}},
                      KeyCase{"\x1b[" + std::string(40, '1') + "\x1b[B", {pcKey(80)}}),
    keyCaseName);

TEST(KeyDecoderTest, ALoneEscIsTheEscKeyOnlyAfterTheTimeOut) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
    EXPECT_TRUE(decoder.waitingForMore());
    decoder.timedOut();
    EXPECT_EQ(decoder.next()->key, charKey(27));
    EXPECT_FALSE(decoder.waitingForMore());
    EXPECT_FALSE(decoder.next());
}

TEST(KeyDecoderTest, EscThenALetterInTimeIsAlt) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
    EXPECT_EQ(keysOf(decoder, "x"), std::vector<Text>{pcKey(45)});
}

// Esc then Enter typed ahead (during a slow pick, say) is Alt-Enter, which does nothing in the
// menu: it never takes another tagline and accepts it unseen.
TEST(KeyDecoderTest, EscThenAControlInTimeIsOneAltKey) {
    EXPECT_EQ(keysOf("\x1b\r"), std::vector<Text>{pcKey(28)});
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
    EXPECT_EQ(keysOf(decoder, "\x7f"), std::vector<Text>{pcKey(14)});
}

// The keys the decoder gives once no byte came within the delay.
std::vector<Text> keysAfterTheDelay(KeyDecoder& decoder) {
    decoder.timedOut();
    std::vector<Text> keys;
    while (auto input = decoder.next()) keys.push_back(input->key);
    return keys;
}

// Three ESC bytes are three Esc keys, whether they come at once or with the delay between them.
TEST(KeyDecoderTest, ThreeEscBytesAreThreeEscKeysWithOrWithoutTheDelay) {
    KeyDecoder together;
    EXPECT_EQ(keysOf(together, "\x1b\x1b\x1b"), (std::vector<Text>{charKey(27), charKey(27)}));
    EXPECT_TRUE(together.waitingForMore());
    EXPECT_EQ(keysAfterTheDelay(together), std::vector<Text>{charKey(27)});
    EXPECT_FALSE(together.holdsBytes());

    KeyDecoder apart;
    std::vector<Text> keys;
    for (int press = 0; press < 3; ++press) {
        EXPECT_TRUE(keysOf(apart, "\x1b").empty());
        EXPECT_TRUE(apart.waitingForMore());
        for (const Text& key : keysAfterTheDelay(apart)) keys.push_back(key);
    }
    EXPECT_EQ(keys, std::vector<Text>(3, charKey(27)));
    EXPECT_FALSE(apart.holdsBytes());
}

// A mouse report whose three bytes have not all come waits for them, with no time limit: none
// of them is ever a key.
TEST(KeyDecoderTest, AMouseReportCutShortWaitsForItsLastBytes) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b[M E").empty());
    EXPECT_FALSE(decoder.waitingForMore());
    EXPECT_EQ(keysOf(decoder, "%e"), std::vector<Text>{charKey('e')});
}

struct PasteCase {
    std::string name;
    KeyEncoding encoding;
    std::vector<std::string> pieces;  // the bytes as they come, read after read
    Text typed;                       // the paste's keys, controls dropped
    std::vector<Text> keysAfter;
};

void PrintTo(const PasteCase& paste, std::ostream* out) {
    *out << paste.name;
}

class PasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTest, IsOneInputOfItsCharactersWithoutControls) {
    const PasteCase& paste = GetParam();
    KeyDecoder decoder(paste.encoding);
    std::vector<DecodedInput> inputs;
    for (const std::string& piece : paste.pieces) {
        decoder.feed(piece);
        while (auto input = decoder.next()) inputs.push_back(*input);
        EXPECT_FALSE(decoder.waitingForMore());
    }
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs[0].kind, DecodedInput::Kind::Paste);
    EXPECT_EQ(inputs[0].key, paste.typed);
    std::vector<Text> after;
    for (std::size_t at = 1; at < inputs.size(); ++at) {
        EXPECT_EQ(inputs[at].kind, DecodedInput::Kind::Key);
        after.push_back(inputs[at].key);
    }
    EXPECT_EQ(after, paste.keysAfter);
    EXPECT_FALSE(decoder.holdsBytes());
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, PasteTest,
    ::testing::Values(
        PasteCase{"LineEndsEscAndE",
                  KeyEncoding::Utf8,
                  {"\x1b[200~one\rtwo\nthree\x1b[Ae\x1b[201~"},
                  "onetwothree[Ae",
                  {}},
        PasteCase{"KeysAfterIt", KeyEncoding::Utf8, {"\x1b[200~e\x1b[201~e\r"}, "e", {"e", "\r"}},
        PasteCase{"ClosingBracketSplitAcrossReads",
                  KeyEncoding::Utf8,
                  {"\x1b[200~ab\x1b[2", "01", "~c"},
                  "ab",
                  {"c"}},
        PasteCase{"AlmostTheClosingBracket",
                  KeyEncoding::Utf8,
                  {"\x1b[200~a\x1b[202~b\x1b[201~"},
                  "a[202~b",
                  {}},
        PasteCase{"Utf8Characters",
                  KeyEncoding::Utf8,
                  {"\x1b[200~caf\xc3\xa9\t\xc2\x85\x1b[201~"},
                  "caf\xc3\xa9",
                  {}},
        PasteCase{"CodePage437",
                  KeyEncoding::Utf8AsCodePage437,
                  {"\x1b[200~caf\xc3\xa9\xe2\x82\xac\x1b[201~"},
                  "caf\x82",
                  {}},
        PasteCase{"Empty", KeyEncoding::Utf8, {"\x1b[200~\x1b[201~"}, "", {}}),
    [](const auto& test) { return test.param.name; });

TEST(KeyDecoderTest, EscTwiceEachFollowedByTheDelayIsTwoEscKeys) {
    KeyDecoder decoder;
    for (int press = 0; press < 2; ++press) {
        EXPECT_TRUE(keysOf(decoder, "\x1b").empty());
        EXPECT_TRUE(decoder.waitingForMore());
        decoder.timedOut();
        auto key = decoder.next();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->key, charKey(27));
    }
    EXPECT_FALSE(decoder.holdsBytes());
}

TEST(KeyDecoderTest, AltWithACharacterSplitAcrossReadsIsWaitedFor) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b\xe2\x96").empty());
    EXPECT_TRUE(decoder.waitingForMore());
    EXPECT_EQ(keysOf(decoder, "\x91z"), (std::vector<Text>{pcKey(255), charKey('z')}));
}

TEST(KeyDecoderTest, ASequenceSplitAcrossReadsIsReadThroughItsFinalByte) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\x1b[").empty());
    EXPECT_FALSE(decoder.waitingForMore());
    decoder.timedOut();  // once "ESC [" has come, no time-out makes it an Esc
    EXPECT_TRUE(keysOf(decoder, "1;").empty());
    EXPECT_EQ(keysOf(decoder, "5D"), std::vector<Text>{pcKey(115)});
    EXPECT_TRUE(keysOf(decoder, "\x1b[[").empty());
    EXPECT_EQ(keysOf(decoder, "A"), std::vector<Text>{pcKey(59)});
    EXPECT_TRUE(keysOf(decoder, "\x1bO").empty());
    EXPECT_EQ(keysOf(decoder, "B"), std::vector<Text>{pcKey(80)});
}

TEST(KeyDecoderTest, KeysAfterAnEndlessSequenceStillCome) {
    KeyDecoder decoder;
    std::string runaway = "\x1b[" + std::string(200, '1');
    EXPECT_TRUE(keysOf(decoder, runaway).empty());
    EXPECT_TRUE(keysOf(decoder, std::string(100, ';')).empty());
    EXPECT_EQ(keysOf(decoder, "~x\x1b[Ay"),
              (std::vector<Text>{charKey('x'), pcKey(72), charKey('y')}));
}

class Utf8InputTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Utf8InputTest, BecomesTheCodePage437Byte) {
    EXPECT_EQ(keysOf(GetParam().bytes), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8InputTest,
    ::testing::Values(KeyCase{"\xc3\xa9", {charKey(0x82)}},      // é
                      KeyCase{"\xc3\xbc", {charKey(0x81)}},      // ü
                      KeyCase{"\xc3\x87", {charKey(0x80)}},      // Ç
                      KeyCase{"\xc2\xa3", {charKey(0x9c)}},      // £
                      KeyCase{"\xc2\xbd", {charKey(0xab)}},      // ½
                      KeyCase{"\xce\xb1", {charKey(0xe0)}},      // α
                      KeyCase{"\xc3\x9f", {charKey(0xe1)}},      // ß
                      KeyCase{"\xe2\x96\x91", {charKey(0xb0)}},  // ░
                      KeyCase{"\xe2\x95\xac", {charKey(0xce)}},  // ╬
                      KeyCase{"\xc2\xa0", {charKey(0xff)}},      // no-break space
                      KeyCase{"\xe2\x82\xac", {}},               // € has no glyph
                      KeyCase{"\xe2\x98\xba", {}},               // ☺ is not typed as 1
                      KeyCase{"\xf0\x9f\x98\x80x", {charKey('x')}},
                      KeyCase{"\x80x", {charKey('x')}},  // a stray continuation byte
                      KeyCase{"\xc3x", {charKey('x')}},  // a broken sequence
                      KeyCase{"a\xc3\xa9z", {charKey('a'), charKey(0x82), charKey('z')}}),
    keyCaseName);

// Bytes that are no character in UTF-8 give no key in either form: an overlong form (C0 BC would
// be '<'), a surrogate, a value above U+10FFFF, a C1 control. The bytes after them still count.
struct NoCharacterCase {
    std::string name;
    std::string bytes;
};

class NoCharacterTest : public ::testing::TestWithParam<NoCharacterCase> {};

TEST_P(NoCharacterTest, GivesNoKeyInEitherForm) {
    for (KeyEncoding encoding : {KeyEncoding::Utf8AsCodePage437, KeyEncoding::Utf8}) {
        KeyDecoder decoder(encoding);
        EXPECT_EQ(keysOf(decoder, "a" + GetParam().bytes + "z"),
                  (std::vector<Text>{charKey('a'), charKey('z')}))
            << (encoding == KeyEncoding::Utf8 ? "as characters" : "as code page 437");
        EXPECT_FALSE(decoder.waitingForMore());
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

// In the Unix text form a character typed beyond ASCII is that character, as its UTF-8 bytes,
// also when code page 437 lacks it.
class Utf8CharacterInputTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Utf8CharacterInputTest, IsTheCharacterItself) {
    KeyDecoder decoder(KeyEncoding::Utf8);
    EXPECT_EQ(keysOf(decoder, GetParam().bytes), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Characters, Utf8CharacterInputTest,
                         ::testing::Values(KeyCase{"\xc3\xa9", {"\xc3\xa9"}},          // é
                                           KeyCase{"\xe2\x82\xac", {"\xe2\x82\xac"}},  // €
                                           KeyCase{"\xe2\x98\xba", {"\xe2\x98\xba"}},  // ☺
                                           KeyCase{"\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},  // 😀
                                           KeyCase{"\xe4\xb8\xad", {"\xe4\xb8\xad"}},  // 中
                                           KeyCase{"5\xe2\x82\xac!",
                                                   {"5", "\xe2\x82\xac", "!"}},  //
                                           KeyCase{"\xc3x", {charKey('x')}},  // a broken sequence
                                           KeyCase{"\x1b[A\xc3\xa9", {pcKey(72), "\xc3\xa9"}}),
                         keyCaseName);

TEST(KeyDecoderTest, ACharacterSplitAcrossReadsIsWaitedForInTheUnixForm) {
    KeyDecoder decoder(KeyEncoding::Utf8);
    EXPECT_TRUE(keysOf(decoder, "\xf0\x9f").empty());
    EXPECT_TRUE(decoder.waitingForMore());
    EXPECT_EQ(keysOf(decoder, "\x98\x80"), std::vector<Text>{"\xf0\x9f\x98\x80"});
}

TEST(KeyDecoderTest, AUtf8CharacterSplitAcrossReadsIsWaitedFor) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\xe2\x96").empty());
    EXPECT_TRUE(decoder.waitingForMore());
    EXPECT_EQ(keysOf(decoder, "\x91"), std::vector<Text>{charKey(0xb0)});
}

TEST(KeyDecoderTest, ATruncatedUtf8CharacterIsDroppedAfterTheTimeOut) {
    KeyDecoder decoder;
    EXPECT_TRUE(keysOf(decoder, "\xc3").empty());
    decoder.timedOut();
    EXPECT_FALSE(decoder.next());
    EXPECT_FALSE(decoder.holdsBytes());
    EXPECT_EQ(keysOf(decoder, "y"), std::vector<Text>{charKey('y')});
}

TEST(KeyDecoderTest, WithoutUtf8HighBytesAreKeysAsTheyCome) {
    KeyDecoder decoder(KeyEncoding::SingleByte);
    EXPECT_EQ(keysOf(decoder, "\x82\xe9"), (std::vector<Text>{charKey(0x82), charKey(0xe9)}));
}

TEST(KeyDecoderTest, ACursorReportIsAReportOnlyWhenExpected) {
    KeyDecoder decoder;
    // Unasked, it reads as the modified F3 it looks like.
    EXPECT_EQ(keysOf(decoder, "\x1b[1;5R"), std::vector<Text>{pcKey(96)});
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
    EXPECT_EQ(after->key, pcKey(96));
}

TEST(KeyDecoderTest, AnExpectedReportStillLetsKeysThrough) {
    KeyDecoder decoder;
    decoder.expectCursorReport();
    EXPECT_EQ(keysOf(decoder, "\x1b[A\x1bOR"), (std::vector<Text>{pcKey(72), pcKey(61)}));
    auto report = (decoder.feed("\x1b[25;1R"), decoder.next());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->kind, DecodedInput::Kind::CursorReport);
    EXPECT_EQ(report->row, 25);
    EXPECT_EQ(report->column, 1);
}

TEST(KeyDecoderTest, ClearDropsWhatIsHeld) {
    KeyDecoder decoder;
    keysOf(decoder, "\x1b[1;");
    EXPECT_TRUE(decoder.holdsBytes());
    decoder.clear();
    EXPECT_EQ(keysOf(decoder, "q"), std::vector<Text>{charKey('q')});
}

}  // namespace
}  // namespace zelto
