// Adding lines at the end of a data file of the data folder, as the commands that grow the
// tagline collection do: under the lock that every writer of the file takes, so that two at once
// lose no line; appended only, never rewritten, at the end the host holds when the lines go out;
// in writes that each end at a line end, with the ending signals held until the whole is written
// or taken back, so that nothing is half written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "files/data_folder.h"
#include "files/file_channels.h"

namespace zelto {

// Told the file's path once when another program has held its lock for a second.
using LockWaitNote = void (*)(const std::string& hostPath);

class DataFileAppend {
  public:
    // Opens the folder's file for appending, creating it when it is missing, and waits for its
    // lock. Fails as the file names do ("Path not found", "Path/File access error" and the like).
    DataFileAppend(const DataFolder& folder, std::string_view name, TextForm form,
                   LockWaitNote lockWaitNote);
    ~DataFileAppend();
    DataFileAppend(const DataFileAppend&) = delete;
    DataFileAppend& operator=(const DataFileAppend&) = delete;

    const std::string& hostPath() const { return hostPath_; }
    bool created() const { return created_; }

    // Looks at the file's end, reading it once block by block, before anything is appended;
    // fails with a start-up failure when a Ctrl-Z that other bytes follow would hide every added
    // line from a run. Whether the file's bytes may hold one of the byte strings: true when one
    // is there, or when a NUL (which a run drops from its line) might hide one.
    bool lookAtEnd(const std::vector<std::string>& sought);

    // Reads the file's lines as a run reads them, on the channel given, handing each in turn
    // (without its line end) and keeping none; gives how many there were.
    std::uint64_t readLines(const DataFolder& folder, std::string_view name, ChannelTable& channels,
                            int channel, const std::function<void(const Text& line)>& each);

    // How many lines a run reads in the file, counted without keeping any.
    std::uint64_t countLines(const DataFolder& folder, std::string_view name,
                             ChannelTable& channels, int channel);

    // Writes the lines (bytes in the form in use, no line end in them) at the file's end, or
    // over its Ctrl-Z padding, each ended as the form says, after a line end for a last line
    // that has none.
    void append(const std::vector<Text>& lines);

  private:
    void writeOut(std::string_view added, std::uint64_t sizeBefore);

    TextForm form_;
    std::string hostPath_;
    bool created_ = false;
    int descriptor_ = -1;
    std::uint64_t appendAt_ = 0;  // where the additions start
    std::string padding_;         // the Ctrl-Z bytes from appendAt_ on
    std::string_view lineEnd_;    // what ends each added line
    std::string lastLineEnd_;     // what ends a last line that has no line end yet
};

}  // namespace zelto
