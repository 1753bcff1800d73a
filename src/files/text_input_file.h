// Reading the data files: open, end test, line read, field read and close, each file known by
// its channel number in the run's channel table and read through its own block of 128 KiB.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/text.h"
#include "files/data_folder.h"
#include "files/file_channels.h"
#include "files/line_table.h"
#include "platform/file_services.h"

namespace zelto {

class TextInputFile {
  public:
    // A relative name is taken in the working directory, or for the data files in the data
    // folder. A signal that ends the run, pending or arriving while the open or a read waits,
    // ends it there (see base/run_end.h).
    static void open(ChannelTable& channels, std::string_view name, int channel,
                     const DataFolder& folder);
    // Opens a file of the data folder as open does, without waiting for anything and only when
    // it is a regular file: for any other kind (a FIFO, a device, a directory) nothing is
    // opened, and its kind is given back.
    static platform::FileKind openRegular(ChannelTable& channels, std::string_view name,
                                          int channel, const DataFolder& folder);
    static bool atEnd(ChannelTable& channels, int channel);
    static Text readLine(ChannelTable& channels, int channel);
    // Takes a line as readLine does, failing as it does, without keeping its bytes: for
    // counting and skipping lines.
    static void skipLine(ChannelTable& channels, int channel);
    // Skips lines as long as the end test is false, as a loop of atEnd and skipLine would and
    // failing as it would, and gives how many there were. Each line is noted in `starts`, as
    // line 1 and on, with the offset in the file where its read began.
    static std::uint64_t countLines(ChannelTable& channels, int channel, LineTable& starts);
    // Goes to an offset in the file, such as a line start that countLines noted; the reads
    // that follow take the bytes from there on.
    static void seek(ChannelTable& channels, int channel, std::uint64_t offset);
    // Goes to an offset that countLines noted as a line start, once the bytes before it in the
    // file as it is now show that a line begins there: false when they do not (the file changed
    // since it was counted), and the reads that follow are then undefined until the next seek.
    // The bytes looked at come in the block that the reads from the offset take anyway.
    static bool seekLineStart(ChannelTable& channels, int channel, std::uint64_t offset);
    // Which file the channel holds and its size and time of last change; none when the host
    // cannot tell.
    static std::optional<platform::FileVersion> version(ChannelTable& channels, int channel);
    static Text readField(ChannelTable& channels, int channel);
    static void close(ChannelTable& channels, int channel);
};

}  // namespace zelto
