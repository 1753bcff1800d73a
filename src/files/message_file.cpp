#include "files/message_file.h"

#include "base/text_line.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"

namespace zelto {
namespace {

// A blank, 0xFE, a blank, "ZELTO", a blank, "2.0", a blank, 0xFE and a blank, in code page 437:
// the squares are U+25A0 in the Unix form.
constexpr std::string_view kStampPrefix = " \xFE ZELTO 2.0 \xFE ";

}  // namespace

void openMessageFile(std::string_view typedName) {
    TextAppendFile::open(typedName, kMessageChannel);
    TextAppendFile::writeLine("", kMessageChannel);
}

void copySignature() {
    for (int copied = 0; copied < kMostSignatureLines; ++copied) {
        if (TextInputFile::atEnd(kSignatureChannel)) return;
        TextLine line = TextLine::fromFileBytes(TextInputFile::readLine(kSignatureChannel));
        TextAppendFile::writeLine(line.bytes(), kMessageChannel);
    }
}

void appendStamp(const TextLine& tagline) {
    TextAppendFile::writeLine("---", kMessageChannel);
    TextAppendFile::write(TextLine::fromCodePage437(kStampPrefix).bytes(), kMessageChannel);
    TextAppendFile::writeLine(tagline.bytes(), kMessageChannel);
}

}  // namespace zelto
