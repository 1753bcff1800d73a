// A plain reader of a data file's bytes, taken one at a time by the reading rules of a text form:
// the model the real reader is compared with. It keeps the whole file in memory and knows
// nothing of buffers. In the DOS form a CR ends a line and an LF is part of it; in the Unix form
// a CR or an LF ends it, CR LF and LF CR counting once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text_form.h"

namespace zelto::fuzzing {

struct ReadResult {
    std::string text;
    int failure = 0;  // the failure number, 0 when the read gave a text
};

class ReferenceTextReader {
  public:
    // Where the bytes stand in the file: at its start, or after other lines.
    enum class Start { FileStart, AfterLines };

    // In the Unix form a UTF-8 byte-order mark at the very start of the file is no text.
    ReferenceTextReader(std::string_view bytes, TextForm form, Start start = Start::FileStart)
        : bytes_(bytes), form_(form) {
        bool atFileStart = start == Start::FileStart;
        if (atFileStart && form == TextForm::Unix && bytes.starts_with("\xEF\xBB\xBF")) next_ = 3;
    }

    bool atEnd();
    ReadResult readLine();
    ReadResult readField();

  private:
    static constexpr int kNoByte = -1;

    int take();
    void putBack() { --next_; }
    // Whether the byte ends a line (or a field) where no LF came right before it.
    bool endsLine(int byte) const;
    // Takes the second byte of a line end whose first byte ended a line or a field.
    void takeRestOfLineEnd(int first);
    ReadResult quotedField();
    ReadResult plainField(int first);

    std::string_view bytes_;
    TextForm form_;
    std::size_t next_ = 0;
    bool ended_ = false;  // no byte left, or a SUB reached; never cleared
};

}  // namespace zelto::fuzzing
