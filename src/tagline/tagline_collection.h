// Growing the tagline file: each new tagline appended once, in the form in use, under the file's
// lock (see files/data_file_append.h). The file is compared in one pass as it is read, keeping
// nothing of it but the line in hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "files/data_file_append.h"

namespace zelto {

enum class TaglineOutcome {
    Added,
    AlreadyThere,
    // The DOS form's file holds code page 437, which lacks a character of the tagline.
    NotInCodePage437,
};

struct OfferedTagline {
    TaglineOutcome outcome = TaglineOutcome::Added;
    std::uint64_t line = 0;  // the line that holds it; 0 when it is not added
};

// How a tagline already in the file is recognised.
enum class SameTagline {
    WholeLine,  // a line equals it, trailing blanks ignored
    // ...or the first 60 characters of a line do: what a run offers of a longer line
    WholeLineOrItsOffer,
};

class TaglineCollection {
  public:
    // Opens the data folder's tagline file (created when missing) and waits for its lock, the
    // note told when another program holds it for long.
    TaglineCollection(const DataFolder& folder, ChannelTable& channels, LockWaitNote note);

    const std::string& hostPath() const { return file_.hostPath(); }
    bool created() const { return file_.created(); }

    // Reads the file once, its lines on the tagline channel, and appends the taglines that it
    // does not hold yet, in their order, each once (trailing blanks are not compared). Gives
    // each tagline's outcome and the line that holds it.
    std::vector<OfferedTagline> add(const std::vector<std::u32string>& taglines, SameTagline same);

  private:
    DataFileAppend file_;
    const DataFolder& folder_;
    ChannelTable& channels_;
};

}  // namespace zelto
