// Drawing a tagline from the tagline file, and the 60-character cut (characters, not bytes: in
// the Unix text form a character may take several bytes, and no cut falls inside one).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/text.h"
#include "base/text_line.h"
#include "files/data_folder.h"
#include "files/file_channels.h"
#include "files/line_table.h"
#include "platform/file_services.h"
#include "tagline/random_source.h"

namespace zelto {

inline constexpr std::size_t kTaglineLength = 60;

// What the last count of the tagline file learned: the file's version when it was counted, its
// lines and where they start.
struct TaglineCount {
    std::optional<platform::FileVersion> version;
    // Whether a later pick that finds the same version may take the count as it is.
    bool reusable = false;
    std::uint64_t lineCount = 0;
    LineTable starts;
};

// What the picks of one run keep from one to the next; a fresh value knows nothing yet.
struct TaglinePicker {
    // Seeded once at the start of the run; each pick takes one draw.
    RandomSource random;
    // The line the last pick that read one drew; empty at start.
    TextLine lastDrawnLine;
    TaglineCount lastCount;
    // The clock that the file's times of change are held against (the host's, in whole
    // seconds): a test gives its own, so that a file may be old at once.
    std::int64_t (*fileClock)() = platform::fileClockSeconds;
};

// Draws a line of the folder's tagline file, read on the tagline channel of the table, and gives it
// cut to 60 characters. A pick of an empty file takes its draw and gives the line the last pick
// drew.
TextLine pickTagline(TaglinePicker& picker, ChannelTable& channels, const DataFolder& folder);
TextLine cutTagline(const TextLine& text);

// The line (1 to lineCount) that the generator state after a draw selects; 0 for an empty file.
std::uint64_t drawnLineNumber(std::uint32_t state, std::uint64_t lineCount);

}  // namespace zelto
