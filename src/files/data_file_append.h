// Adding lines at the end of a data file of the data folder, as the commands that grow the
// tagline collection do: under the lock that every writer of the file takes, so that two at once
// lose no line; appended only, never rewritten; in one write, taken back when the host completes
// it only in part, so that nothing is half written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "files/data_folder.h"
#include "files/file_channels.h"

namespace zelto {

class DataFileAppend {
  public:
    // Opens the folder's file for appending, creating it when it is missing, waits for its lock and
    // reads its lines as a run reads them (through the channel given). Fails as the file names do
    // ("Path not found", "Path/File access error" and the like), and with a start-up failure
    // when a Ctrl-Z that other bytes follow would hide every added line from a run.
    DataFileAppend(const DataFolder& folder, std::string_view name, ChannelTable& channels,
                   int readingChannel);
    ~DataFileAppend();
    DataFileAppend(const DataFileAppend&) = delete;
    DataFileAppend& operator=(const DataFileAppend&) = delete;

    const std::string& hostPath() const { return hostPath_; }
    bool created() const { return created_; }
    // The file's lines, without their line ends; the appended ones too.
    const std::vector<Text>& lines() const { return lines_; }

    // Writes the lines (bytes in the form in use, no line end in them) over the Ctrl-Z padding
    // at the file's end, each ended as the form says, after a line end for a last line that has
    // none.
    void append(const std::vector<Text>& lines);

  private:
    std::string hostPath_;
    bool created_ = false;
    int descriptor_ = -1;
    std::vector<Text> lines_;
    std::string bytes_;           // the whole file as it stands
    std::uint64_t appendAt_ = 0;  // where the additions start
    std::string_view lineEnd_;    // what ends each added line
    bool lastLineEnded_ = true;   // the text before appendAt_ ends in a line end, or is empty
};

}  // namespace zelto
