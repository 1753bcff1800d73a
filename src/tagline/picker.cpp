#include "tagline/picker.h"

#include <utility>

#include "files/text_input_file.h"
#include "tagline/random_source.h"

namespace zelto {

Text currentTagline;
Text lastDrawnLine;

namespace {

std::uint64_t countTaglines() {
    std::uint64_t count = 0;
    TextInputFile::open(kTaglineFileName, kTaglineChannel, NameBase::DataFolder);
    while (!TextInputFile::atEnd(kTaglineChannel)) {
        TextInputFile::skipLine(kTaglineChannel);
        ++count;
    }
    TextInputFile::close(kTaglineChannel);
    return count;
}

// Reads the first `number` lines with no end test between them and keeps the last one.
void readDrawnLine(std::uint64_t number) {
    if (number == 0) return;
    for (std::uint64_t line = 1; line < number; ++line) TextInputFile::skipLine(kTaglineChannel);
    lastDrawnLine = TextInputFile::readLine(kTaglineChannel);
}

}  // namespace

std::uint64_t drawnLineNumber(std::uint32_t state, std::uint64_t lineCount) {
    // floor(state * lineCount / 2^24) + 1 in integers: the same as floor(draw * lineCount + 1).
    const std::uint64_t number = ((state * lineCount) >> RandomSource::kStateBits) + 1;
    return number > lineCount ? lineCount : number;
}

void pickTagline() {
    const std::uint64_t lineCount = countTaglines();
    TextInputFile::open(kTaglineFileName, kTaglineChannel, NameBase::DataFolder);
    randomSource().next();
    readDrawnLine(drawnLineNumber(randomSource().state(), lineCount));
    TextInputFile::close(kTaglineChannel);
    currentTagline = cutTagline(lastDrawnLine);
}

Text cutTagline(std::string_view text) {
    return Text(text.substr(0, kTaglineLength));
}

}  // namespace zelto
