// The closing lines, apart from the other additions: only the acceptance needs the tagline.
#include "files/message_file.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"
#include "tagline/picker.h"

namespace zelto {
namespace {

// A blank, 0xFE, a blank, "ZELTO", a blank, "2.0", a blank, 0xFE and a blank.
constexpr std::string_view kStampPrefix = " \xFE ZELTO 2.0 \xFE ";

}  // namespace

void appendStamp() {
    TextAppendFile::writeLine("---", kMessageChannel);
    TextAppendFile::write(kStampPrefix, kMessageChannel);
    TextAppendFile::writeLine(currentTagline, kMessageChannel);
}

}  // namespace zelto
