// A plain reader of a data file's bytes, taken one at a time by the reading rules: the model the
// real reader is compared with. It keeps the whole file in memory and knows nothing of buffers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelto::fuzzing {

struct ReadResult {
    std::string text;
    int failure = 0;  // the failure number, 0 when the read gave a text
};

class ReferenceTextReader {
  public:
    explicit ReferenceTextReader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd();
    ReadResult readLine();
    ReadResult readField();

  private:
    static constexpr int kNoByte = -1;

    int take();
    void putBack() { --next_; }
    // Takes the LF that may follow a CR which ended a line or a field.
    void takeLineFeedAfterReturn();
    ReadResult quotedField();
    ReadResult plainField(int first);

    std::string_view bytes_;
    std::size_t next_ = 0;
    bool ended_ = false;  // no byte left, or a SUB reached; never cleared
};

}  // namespace zelto::fuzzing
