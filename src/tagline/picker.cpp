#include "tagline/picker.h"

#include <algorithm>
#include <optional>

#include "files/line_table.h"
#include "files/text_input_file.h"
#include "platform/file_services.h"
#include "tagline/random_source.h"

namespace zelto {

namespace {

// A file's times may count in steps as coarse as two seconds. A change made in the same step as
// the one before, leaving the size, would leave the version as it was; so a count is taken again
// later only when the file had last changed, in content and in any other way, in an earlier step.
constexpr std::int64_t kCoarsestChangeTimeStep = 2;

bool changedLongBeforeNow(const platform::FileVersion& version, std::int64_t now) {
    const std::int64_t lastChange = std::max(version.modifiedSeconds, version.changedSeconds);
    return lastChange + kCoarsestChangeTimeStep <= now;
}

// Counts the file open on the tagline channel from where it stands, noting what was learned.
void countOpenFile(TaglineCount& lastCount, ChannelTable& channels,
                   const std::optional<platform::FileVersion>& version) {
    lastCount.version.reset();  // nothing is known should the count fail
    lastCount.reusable = false;
    lastCount.starts.clear();
    lastCount.lineCount = TextInputFile::countLines(channels, kTaglineChannel, lastCount.starts);
    lastCount.version = version;
}

// The count pass: the file is opened and closed every time, so that a file gone or unreadable
// fails as always, but counted only when it is not the file last counted.
std::uint64_t countTaglines(TaglinePicker& picker, ChannelTable& channels,
                            const DataFolder& folder) {
    TaglineCount& lastCount = picker.lastCount;
    TextInputFile::open(channels, kTaglineFileName, kTaglineChannel, folder);
    const std::optional<platform::FileVersion> version =
        TextInputFile::version(channels, kTaglineChannel);
    if (!lastCount.reusable || version != lastCount.version) {
        countOpenFile(lastCount, channels, version);
        lastCount.reusable = version && changedLongBeforeNow(*version, picker.fileClock());
    }
    TextInputFile::close(channels, kTaglineChannel);
    return lastCount.lineCount;
}

// Whether the channel has read nothing since the file was opened: then it stands at the file's
// first byte already, with no seek (which a FIFO would refuse).
enum class Reading { JustOpened, HasRead };

void goToFileStart(ChannelTable& channels, Reading reading) {
    if (reading == Reading::HasRead) TextInputFile::seek(channels, kTaglineChannel, 0);
}

// Goes to the nearest line start at or before the line that the count noted, when the file
// reopened is the one that was counted and a line still begins there; else to the file's first
// byte. Gives where the reading stands, or nothing when the noted start is no line start of the
// file as it is now.
std::optional<LineStart> goToLineStart(const TaglineCount& lastCount, ChannelTable& channels,
                                       std::uint64_t number, Reading reading) {
    const std::optional<platform::FileVersion> version =
        TextInputFile::version(channels, kTaglineChannel);
    LineStart start;
    if (version && version == lastCount.version) start = lastCount.starts.startAtOrBefore(number);
    if (start.offset == 0) {
        goToFileStart(channels, reading);
        return start;
    }
    if (!TextInputFile::seekLineStart(channels, kTaglineChannel, start.offset)) return {};
    return start;
}

// Reads lines up to the drawn one with no end test between them and keeps the last one. A
// noted start where no line begins any more means that the file changed without its version
// showing it: then it is counted afresh, here, and the draw taken picks from that count.
void readDrawnLine(TaglinePicker& picker, ChannelTable& channels, std::uint64_t lineCount) {
    std::uint64_t number = drawnLineNumber(picker.random.state(), lineCount);
    if (number == 0) return;
    std::optional<LineStart> start =
        goToLineStart(picker.lastCount, channels, number, Reading::JustOpened);
    if (!start) {
        goToFileStart(channels, Reading::HasRead);
        countOpenFile(picker.lastCount, channels,
                      TextInputFile::version(channels, kTaglineChannel));
        number = drawnLineNumber(picker.random.state(), picker.lastCount.lineCount);
        if (number == 0) return;
        start = goToLineStart(picker.lastCount, channels, number, Reading::HasRead);
    }
    if (!start) {
        // Changed again while it was counted, or a start that the bytes before it cannot tell
        // (a long run of line ends): the lines are read from the first on.
        goToFileStart(channels, Reading::HasRead);
        start = LineStart{};
    }
    for (std::uint64_t line = start->line; line < number; ++line) {
        TextInputFile::skipLine(channels, kTaglineChannel);
    }
    // Only the drawn line is taken apart into characters, not every line of the file.
    picker.lastDrawnLine = TextLine::fromFileBytes(
        TextInputFile::readLine(channels, kTaglineChannel), channels.textForm());
}

}  // namespace

std::uint64_t drawnLineNumber(std::uint32_t state, std::uint64_t lineCount) {
    // floor(state * lineCount / 2^24) + 1 in integers: the same as floor(draw * lineCount + 1).
    const std::uint64_t number = ((state * lineCount) >> RandomSource::kStateBits) + 1;
    return number > lineCount ? lineCount : number;
}

TextLine pickTagline(TaglinePicker& picker, ChannelTable& channels, const DataFolder& folder) {
    const std::uint64_t lineCount = countTaglines(picker, channels, folder);
    TextInputFile::open(channels, kTaglineFileName, kTaglineChannel, folder);
    picker.random.next();
    readDrawnLine(picker, channels, lineCount);
    TextInputFile::close(channels, kTaglineChannel);
    return cutTagline(picker.lastDrawnLine);
}

TextLine cutTagline(const TextLine& text) {
    return text.firstCharacters(kTaglineLength);
}

}  // namespace zelto
