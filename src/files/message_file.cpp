#include "files/message_file.h"

#include "files/text_append_file.h"
#include "files/text_input_file.h"

namespace zelto {
namespace {

// A blank, 0xFE, a blank, "ZELTO", a blank, "2.0", a blank, 0xFE and a blank.
constexpr std::string_view kStampPrefix = " \xFE ZELTO 2.0 \xFE ";

}  // namespace

void openMessageFile(std::string_view typedName) {
    TextAppendFile::open(typedName, kMessageChannel);
    TextAppendFile::writeLine("", kMessageChannel);
}

void copySignature() {
    for (int copied = 0; copied < kMostSignatureLines; ++copied) {
        if (TextInputFile::atEnd(kSignatureChannel)) return;
        TextAppendFile::writeLine(TextInputFile::readLine(kSignatureChannel), kMessageChannel);
    }
}

void appendStamp(std::string_view tagline) {
    TextAppendFile::writeLine("---", kMessageChannel);
    TextAppendFile::write(kStampPrefix, kMessageChannel);
    TextAppendFile::writeLine(tagline, kMessageChannel);
}

}  // namespace zelto
