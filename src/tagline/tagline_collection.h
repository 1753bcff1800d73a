// Growing the tagline file: each new tagline appended once, in the form in use, in one write
// under the file's lock (see files/data_file_append.h).
#pragma once

#include <cstdint>
#include <map>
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

class TaglineCollection {
  public:
    // Opens the data folder's tagline file (created when missing) and waits for its lock; its
    // lines are read on the tagline channel of the table.
    TaglineCollection(const DataFolder& folder, ChannelTable& channels);

    const std::string& hostPath() const { return file_.hostPath(); }
    bool created() const { return file_.created(); }

    // Whether the tagline is new to the file (trailing blanks are not compared) and the line it
    // will be on; a new one is kept for write().
    OfferedTagline offer(const std::u32string& tagline);
    // Appends the new taglines offered since the last write.
    void write();

  private:
    DataFileAppend file_;
    TextForm form_;
    // Each line's characters without trailing blanks, and the first line that holds them.
    std::map<std::u32string, std::uint64_t> known_;
    std::vector<Text> pending_;
};

}  // namespace zelto
