#include "tagline/picker.h"

#include <optional>

#include "files/line_table.h"
#include "files/text_input_file.h"
#include "platform/file_services.h"
#include "tagline/random_source.h"

namespace zelto {

namespace {

// A file's time of last change may count in steps as coarse as two seconds. A change made in
// the same step as the one before, leaving the size, would leave the version as it was; so a
// count is taken again later only when the file had last changed in an earlier step.
constexpr std::int64_t kCoarsestChangeTimeStep = 2;

bool changedLongBeforeNow(const platform::FileVersion& version) {
    return version.modifiedSeconds + kCoarsestChangeTimeStep <= platform::fileClockSeconds();
}

// The count pass: the file is opened and closed every time, so that a file gone or unreadable
// fails as always, but counted only when it is not the file last counted.
std::uint64_t countTaglines(TaglineCount& lastCount, ChannelTable& channels,
                            const DataFolder& folder) {
    TextInputFile::open(channels, kTaglineFileName, kTaglineChannel, folder);
    const std::optional<platform::FileVersion> version =
        TextInputFile::version(channels, kTaglineChannel);
    if (!lastCount.reusable || version != lastCount.version) {
        lastCount.version.reset();  // nothing is known should the count fail
        lastCount.reusable = false;
        lastCount.starts.clear();
        lastCount.lineCount =
            TextInputFile::countLines(channels, kTaglineChannel, lastCount.starts);
        lastCount.version = version;
        lastCount.reusable = version && changedLongBeforeNow(*version);
    }
    TextInputFile::close(channels, kTaglineChannel);
    return lastCount.lineCount;
}

// Where reading up to the drawn line begins: at the nearest line start the count noted, when
// the file reopened is the one that was counted; else at the file's first byte.
LineStart readingStart(const TaglineCount& lastCount, ChannelTable& channels,
                       std::uint64_t number) {
    const std::optional<platform::FileVersion> version =
        TextInputFile::version(channels, kTaglineChannel);
    if (!version || version != lastCount.version) return {};
    return lastCount.starts.startAtOrBefore(number);
}

// Reads lines up to the `number`th with no end test between them and keeps the last one.
void readDrawnLine(TaglinePicker& picker, ChannelTable& channels, std::uint64_t number) {
    if (number == 0) return;
    const LineStart start = readingStart(picker.lastCount, channels, number);
    if (start.offset != 0) TextInputFile::seek(channels, kTaglineChannel, start.offset);
    for (std::uint64_t line = start.line; line < number; ++line) {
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
    const std::uint64_t lineCount = countTaglines(picker.lastCount, channels, folder);
    TextInputFile::open(channels, kTaglineFileName, kTaglineChannel, folder);
    picker.random.next();
    readDrawnLine(picker, channels, drawnLineNumber(picker.random.state(), lineCount));
    TextInputFile::close(channels, kTaglineChannel);
    return cutTagline(picker.lastDrawnLine);
}

TextLine cutTagline(const TextLine& text) {
    return text.firstCharacters(kTaglineLength);
}

}  // namespace zelto
