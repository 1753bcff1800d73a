// The data file readers against the plain reference reader: the fuzzer's bytes become a file,
// read by a fuzzer-chosen mix of end tests, line reads and field reads and then line by line to
// its end. Every line, field, end test and failure must be the reference reader's.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "base/failure.h"
#include "files/text_input_file.h"
#include "fuzz_support.h"
#include "reference_text_reader.h"

namespace zelto::fuzzing {
namespace {

constexpr const char* kFileName = "DATA.ZL";
constexpr int kChannel = kTaglineChannel;

// When the high bits of the first byte ask for them, lines stand in front of the fuzzer's
// bytes up to 2 KiB before the 64 KiB mark, so that those bytes cross the edge of a large block.
constexpr std::uint8_t kReadCountBits = 0x1F, kFrontBits = 0xE0, kLinesInFront = 0x20;
constexpr std::size_t kFrontLineLength = 254;  // with its CR LF, 256 bytes
constexpr std::size_t kFrontLineCount = (64 * 1024 - 2048) / (kFrontLineLength + 2);

std::string frontLine(std::size_t index) {
    return std::string(kFrontLineLength, static_cast<char>('a' + index % 26));
}

const std::string& linesInFront() {
    static const std::string lines = [] {
        std::string bytes;
        for (std::size_t index = 0; index < kFrontLineCount; ++index) {
            bytes += frontLine(index) + "\r\n";
        }
        return bytes;
    }();
    return lines;
}

enum class Read { EndTest, Line, Field };

void writeDataFile(std::string_view bytes) {
    std::ofstream file(kFileName, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(file.good(), "the data file can be written");
}

template <typename Call>
ReadResult realRead(Call call) {
    try {
        return {call(), 0};
    } catch (const RunFailure& failure) {
        return {{}, failure.number()};
    }
}

// Compares one read; false when it failed, which ends a run and so the comparison.
bool sameRead(Read read, ReferenceTextReader& reference) {
    if (read == Read::EndTest) {
        require(TextInputFile::atEnd(kChannel) == reference.atEnd(), "the end test agrees");
        return true;
    }
    ReadResult expected = read == Read::Line ? reference.readLine() : reference.readField();
    ReadResult got = realRead([read] {
        return read == Read::Line ? TextInputFile::readLine(kChannel)
                                  : TextInputFile::readField(kChannel);
    });
    require(got.failure == expected.failure, "the read fails as the reference does");
    require(got.text == expected.text, "the read gives the reference's text");
    return got.failure == 0;
}

// The reference reader starts after the lines in front, which are known.
void compareReads(bool withLinesInFront, std::string_view chosenReads, std::string_view bytes) {
    for (std::size_t index = 0; withLinesInFront && index < kFrontLineCount; ++index) {
        require(TextInputFile::readLine(kChannel) == frontLine(index), "a line in front is read");
    }
    ReferenceTextReader reference(bytes);
    for (char choice : chosenReads) {
        auto read = static_cast<Read>(static_cast<unsigned char>(choice) % 3);
        if (!sameRead(read, reference)) return;
    }
    for (;;) {
        bool ended = reference.atEnd();
        require(TextInputFile::atEnd(kChannel) == ended, "the end test agrees");
        if (ended) break;
        if (!sameRead(Read::Line, reference)) return;
    }
    require(!sameRead(Read::Line, reference), "a line read at the end fails");
}

}  // namespace
}  // namespace zelto::fuzzing

// The first byte asks for lines in front (high bits) and tells how many of the bytes after it
// choose reads (low bits); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelto;
    using namespace zelto::fuzzing;
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t chosen = data[0] & kReadCountBits;
    if (chosen > input.size()) chosen = input.size();
    bool withLinesInFront = (data[0] & kFrontBits) == kLinesInFront;
    std::string_view bytes = input.substr(chosen);

    static const std::string directory = makeTemporaryDirectory();
    InDirectory inDirectory(directory);
    writeDataFile(withLinesInFront ? linesInFront() + std::string(bytes) : std::string(bytes));
    TextInputFile::open(kFileName, kChannel);
    compareReads(withLinesInFront, input.substr(0, chosen), bytes);
    TextInputFile::close(kChannel);
    return 0;
}
