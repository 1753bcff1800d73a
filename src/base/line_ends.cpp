#include "base/line_ends.h"

namespace zelto {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";

bool isLineEndByte(char byte) {
    return byte == kCR || byte == kLF;
}

}  // namespace

std::string_view lastLineEndOf(std::string_view bytes) {
    std::size_t runEnd = bytes.size();
    while (runEnd > 0 && !isLineEndByte(bytes[runEnd - 1])) --runEnd;
    if (runEnd == 0) return kLf;
    std::size_t runStart = runEnd;
    while (runStart > 0 && isLineEndByte(bytes[runStart - 1])) --runStart;
    // The byte before the run, if any, is a byte of a line: from there on the state is known.
    LineEnds state{TextForm::Unix, runStart > 0};
    std::string_view last = kLf;
    for (char byte : bytes.substr(runStart, runEnd - runStart)) {
        const LineByte role = state.take(byte);
        if (role == LineByte::EndsLine) last = byte == kLF ? kLf : kCrLf;
        if (role == LineByte::EndsPair) last = kCrLf;
    }
    return last;
}

}  // namespace zelto
