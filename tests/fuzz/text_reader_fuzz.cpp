// The data file readers against the plain reference reader: the fuzzer's bytes become a file,
// read by a fuzzer-chosen mix of end tests, line reads and field reads and then line by line to
// its end. Every line, field, end test and failure must be the reference reader's.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "app/failure.h"
#include "files/text_input_file.h"
#include "fuzz_support.h"
#include "reference_text_reader.h"

namespace zelto::fuzzing {
namespace {

constexpr const char* kFileName = "DATA.ZL";
constexpr int kChannel = kTaglineChannel;
constexpr std::size_t kMostChosenReads = 32;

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

void compareReads(std::string_view chosenReads, std::string_view fileBytes) {
    ReferenceTextReader reference(fileBytes);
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

// The first byte says how many of the bytes after it choose reads; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelto;
    using namespace zelto::fuzzing;
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t chosen = static_cast<unsigned char>(input[0]) % (kMostChosenReads + 1);
    input.remove_prefix(1);
    if (chosen > input.size()) chosen = input.size();
    static const std::string directory = makeTemporaryDirectory();
    InDirectory inDirectory(directory);
    writeDataFile(input.substr(chosen));
    TextInputFile::open(kFileName, kChannel);
    compareReads(input.substr(0, chosen), input.substr(chosen));
    TextInputFile::close(kChannel);
    return 0;
}
