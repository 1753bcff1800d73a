/*
 * Turns a fuzzer's input into the data file a reader target opens: bits of the first byte choose
 * the lines in front and the text form, and the given bytes are written after those lines. The
 * file name is relative, so the caller must already be in the data directory.
 */
#include "data_file_input.h"

#include <fstream>

#include "files/file_channels.h"
#include "fuzz_support.h"

namespace zelto::fuzzing {
namespace {

constexpr std::size_t kFrontLineLength = 254;  // with its CR LF, 256 bytes
constexpr std::uint8_t kFrontBits = 0xE0, kLinesInFront = 0x20;

const std::string& linesInFront() {
    static const std::string lines = [] {
        std::string bytes;
        for (std::size_t index = 0; index < frontLineCount(); ++index) {
            bytes += frontLine(index) + "\r\n";
        }
        return bytes;
    }();
    return lines;
}

}  // namespace

std::size_t frontLineCount() {
    // Rounds down to whole lines of 256 bytes, so they never reach into the block's last 2048
    // bytes.
    return (kReadBlockSize - 2048) / (kFrontLineLength + 2);
}

std::string frontLine(std::size_t index) {
    return std::string(kFrontLineLength, static_cast<char>('a' + index % 26));
}

bool asksForLinesInFront(std::uint8_t first) {
    // True for 0x20 to 0x3F; 0x35 also has the Unix bit set.
    return (first & kFrontBits) == kLinesInFront;
}

TextForm textFormAskedFor(std::uint8_t first) {
    constexpr std::uint8_t kUnixFormBit = 0x10;
    return (first & kUnixFormBit) != 0 ? TextForm::Unix : TextForm::Dos;
}

const std::string& dataDirectory() {
    static const std::string directory = makeTemporaryDirectory();
    return directory;
}

void writeDataFile(std::string_view bytes, bool withLinesInFront) {
    std::ofstream file(kDataFileName, std::ios::binary | std::ios::trunc);
    if (withLinesInFront) file << linesInFront();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(file.good(), "the data file can be written");
}

}  // namespace zelto::fuzzing
