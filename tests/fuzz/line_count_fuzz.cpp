// The count pass of the pick and its seek against the plain reference reader: the count of the
// fuzzer's file is the reference's count of lines, and a seek to the start the count noted for
// a line, read on to that line, gives it as the reference reads it. A small table of starts,
// of a fuzzer-chosen size, halves often.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "data_file_input.h"
#include "files/data_folder.h"
#include "files/line_table.h"
#include "files/text_input_file.h"
#include "fuzz_support.h"
#include "reference_text_reader.h"

namespace zelto::fuzzing {
namespace {

constexpr int kChannel = kTaglineChannel;
constexpr std::size_t kMostLinesLookedUp = 64;

struct Lines {
    std::vector<std::string> lines;
    int failure = 0;  // the failure number of a read that ended the count, else 0
};

// Every line as the reference reads it, with the known lines in front first.
Lines referenceLines(bool withLinesInFront, std::string_view bytes, TextForm form) {
    Lines result;
    for (std::size_t index = 0; withLinesInFront && index < frontLineCount(); ++index) {
        result.lines.push_back(frontLine(index));
    }
    ReferenceTextReader reader(bytes, form,
                               withLinesInFront ? ReferenceTextReader::Start::AfterLines
                                                : ReferenceTextReader::Start::FileStart);
    while (!reader.atEnd()) {
        ReadResult line = reader.readLine();
        if (line.failure != 0) {
            result.failure = line.failure;
            break;
        }
        result.lines.push_back(line.text);
    }
    return result;
}

int countFailure(ChannelTable& channels, LineTable& starts, std::uint64_t& count) {
    try {
        count = TextInputFile::countLines(channels, kChannel, starts);
    } catch (const RunFailure& failure) {
        return failure.number();
    }
    return 0;
}

// Up to 64 lines spread over the file, the last one among them.
void checkLookUps(ChannelTable& channels, const LineTable& starts,
                  const std::vector<std::string>& lines) {
    const std::size_t step = lines.size() / kMostLinesLookedUp + 1;
    for (std::size_t line = lines.size(); line >= 1; line = line > step ? line - step : 0) {
        LineStart start = starts.startAtOrBefore(line);
        require(start.line >= 1 && start.line <= line, "the start is of that line or before");
        if (start.offset == 0) {
            TextInputFile::seek(channels, kChannel, 0);
        } else {
            require(TextInputFile::seekLineStart(channels, kChannel, start.offset),
                    "a noted start near the file's start is taken as one");
        }
        for (std::uint64_t before = start.line; before < line; ++before) {
            require(TextInputFile::readLine(channels, kChannel) == lines[before - 1],
                    "the lines read on from a start are the reference's");
        }
        require(TextInputFile::readLine(channels, kChannel) == lines[line - 1],
                "a seek to a noted start and a read on give the line");
    }
}

// An offset of the file (up to 256 of them, spread over it) is taken as a line start only where
// the count noted a line starting there; and, without the lines in front, always there: the
// fuzzer's files are short enough for the look back of the check to reach the file's start,
// where nothing is left unknown.
void checkEveryOffset(ChannelTable& channels, bool withLinesInFront, std::size_t lineCount,
                      std::uint64_t firstLineStart) {
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(kDataFileName));
    ChannelTable allStarts(channels.textForm());
    LineTable starts(lineCount + 1);
    TextInputFile::open(allStarts, kDataFileName, kChannel, dataFolderAt(dataDirectory()));
    TextInputFile::countLines(allStarts, kChannel, starts);
    // The table gives the first line as the file's first byte; it begins after a byte-order mark
    // that the Unix form drops.
    std::set<std::uint64_t> lineStarts;
    if (lineCount > 0) lineStarts.insert(firstLineStart);
    for (std::size_t line = 2; line <= lineCount; ++line) {
        lineStarts.insert(starts.startAtOrBefore(line).offset);
    }
    const std::size_t step = size / 256 + 1;
    for (std::size_t offset = 1; offset <= size; offset += step) {
        const bool taken = TextInputFile::seekLineStart(allStarts, kChannel, offset);
        require(!taken || lineStarts.contains(offset),
                "an offset is taken as a line start only where one begins");
        require(withLinesInFront || taken == lineStarts.contains(offset),
                "an offset near the file's start is taken where a line begins");
    }
    TextInputFile::close(allStarts, kChannel);
}

}  // namespace
}  // namespace zelto::fuzzing

// The first byte asks for lines in front (high bits) and for the text form, and sizes the table
// of starts (low bits); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelto;
    using namespace zelto::fuzzing;
    if (size == 0) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool withLinesInFront = asksForLinesInFront(data[0]);
    TextForm form = textFormAskedFor(data[0]);
    Lines expected = referenceLines(withLinesInFront, bytes, form);

    InDirectory inDirectory(dataDirectory());
    writeDataFile(bytes, withLinesInFront);
    ChannelTable channels(form);
    TextInputFile::open(channels, kDataFileName, kChannel, dataFolderAt(dataDirectory()));
    LineTable starts(1 + (data[0] & kOwnBits));
    std::uint64_t count = 0;
    int failure = countFailure(channels, starts, count);
    require(failure == expected.failure, "the count fails as the reference's reads do");
    if (failure == 0) {
        require(count == expected.lines.size(), "the count is the reference's count of lines");
        require(TextInputFile::atEnd(channels, kChannel), "the count ends at the end of the file");
        checkLookUps(channels, starts, expected.lines);
        const bool markDropped =
            form == TextForm::Unix && !withLinesInFront && bytes.starts_with("\xEF\xBB\xBF");
        checkEveryOffset(channels, withLinesInFront, expected.lines.size(), markDropped ? 3 : 0);
    }
    TextInputFile::close(channels, kChannel);
    return 0;
}
