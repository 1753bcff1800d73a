// The data file readers against the plain reference reader: the fuzzer's bytes become a file,
// read by a fuzzer-chosen mix of end tests, line reads and field reads and then line by line to
// its end. Every line, field, end test and failure must be the reference reader's.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/failure.h"
#include "data_file_input.h"
#include "files/data_folder.h"
#include "files/text_input_file.h"
#include "fuzz_support.h"
#include "reference_text_reader.h"

namespace zelto::fuzzing {
namespace {

constexpr int kChannel = kTaglineChannel;

enum class Read { EndTest, Line, Field };

template <typename Call>
ReadResult realRead(Call call) {
    try {
        return {call(), 0};
    } catch (const RunFailure& failure) {
        return {{}, failure.number()};
    }
}

// Compares one read; false when it failed, which ends a run and so the comparison.
bool sameRead(ChannelTable& channels, Read read, ReferenceTextReader& reference) {
    if (read == Read::EndTest) {
        require(TextInputFile::atEnd(channels, kChannel) == reference.atEnd(),
                "the end test agrees");
        return true;
    }
    ReadResult expected = read == Read::Line ? reference.readLine() : reference.readField();
    ReadResult got = realRead([&channels, read] {
        return read == Read::Line ? TextInputFile::readLine(channels, kChannel)
                                  : TextInputFile::readField(channels, kChannel);
    });
    require(got.failure == expected.failure, "the read fails as the reference does");
    require(got.text == expected.text, "the read gives the reference's text");
    return got.failure == 0;
}

// The reference reader starts after the lines in front, which are known.
void compareReads(ChannelTable& channels, bool withLinesInFront, std::string_view chosenReads,
                  std::string_view bytes, TextForm form) {
    for (std::size_t index = 0; withLinesInFront && index < frontLineCount(); ++index) {
        require(TextInputFile::readLine(channels, kChannel) == frontLine(index),
                "a line in front is read");
    }
    ReferenceTextReader reference(bytes, form,
                                  withLinesInFront ? ReferenceTextReader::Start::AfterLines
                                                   : ReferenceTextReader::Start::FileStart);
    for (char choice : chosenReads) {
        auto read = static_cast<Read>(static_cast<unsigned char>(choice) % 3);
        if (!sameRead(channels, read, reference)) return;
    }
    for (;;) {
        bool ended = reference.atEnd();
        require(TextInputFile::atEnd(channels, kChannel) == ended, "the end test agrees");
        if (ended) break;
        if (!sameRead(channels, Read::Line, reference)) return;
    }
    require(!sameRead(channels, Read::Line, reference), "a line read at the end fails");
}

}  // namespace
}  // namespace zelto::fuzzing

// The first byte asks for lines in front (high bits) and for the text form, and tells how many
// of the bytes after it choose reads (low bits); the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelto;
    using namespace zelto::fuzzing;
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t chosen = data[0] & kOwnBits;
    if (chosen > input.size()) chosen = input.size();
    bool withLinesInFront = asksForLinesInFront(data[0]);
    std::string_view bytes = input.substr(chosen);
    TextForm form = textFormAskedFor(data[0]);

    InDirectory inDirectory(dataDirectory());
    writeDataFile(bytes, withLinesInFront);
    ChannelTable channels(form);
    TextInputFile::open(channels, kDataFileName, kChannel, dataFolderAt(dataDirectory()));
    compareReads(channels, withLinesInFront, input.substr(0, chosen), bytes, form);
    TextInputFile::close(channels, kChannel);
    return 0;
}
