#include "files/message_file.h"

#include "app/run_control.h"
#include "files/text_append_file.h"
#include "files/text_input_file.h"

namespace zelto {
void openMessageFile() {
    // The name reaches the host as typed; its DOS name is upper case all the same.
    TextAppendFile::open(typedMessageArgument, kMessageChannel);
    TextAppendFile::writeLine("", kMessageChannel);
}

void copySignature() {
    for (int copied = 0; copied < kMostSignatureLines; ++copied) {
        if (TextInputFile::atEnd(kSignatureChannel)) return;
        TextAppendFile::writeLine(TextInputFile::readLine(kSignatureChannel), kMessageChannel);
    }
}

}  // namespace zelto
