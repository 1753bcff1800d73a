// How a run's line read splits bytes into lines, one byte at a time: the one place that says
// which bytes end a line in each text form, which are dropped and which end the file.
//
// The DOS form ends a line at a CR, and an LF right after that CR belongs to the line end; an LF
// is a byte of the line, and a CR right after such an LF stays in the line too. The Unix form
// ends a line at a CR or an LF, a CR LF or LF CR pair counting once. In both forms a NUL is
// dropped from its line (it still begins one) and a SUB ends the file where it stands.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/text.h"
#include "base/text_form.h"

namespace zelto {

// What a byte is to the line read, in the state before it.
enum class LineByte {
    OfLine,    // a byte of the line (it begins one when none has begun)
    Dropped,   // a NUL: no byte of the line, though it begins one
    EndsLine,  // ends the line (begun by it when none had begun)
    EndsPair,  // the second byte of the line end just taken: part of that line end
    EndsFile,  // a SUB, or any byte once one was taken: nothing here or after is a line
};

// The second byte of a line end that begins with this one: CR LF in both forms, LF CR in the
// Unix form (in the DOS form an LF never ends a line, so never begins a pair).
constexpr char secondOfLineEnd(char first) {
    return first == kCR ? kLF : kCR;
}

// The bytes that may be anything but a byte of the line: the stops a block scan looks for. Every
// other byte is a byte of the line whatever came before it (in the DOS form an LF is one too).
inline constexpr std::string_view kDosLineStopBytes{"\r\0\x1A", 3};
inline constexpr std::string_view kUnixLineStopBytes{"\r\n\0\x1A", 4};

// Where the line read stands between two bytes. A value: copy it to try what bytes would do.
struct LineEnds {
    TextForm form = TextForm::Unix;
    bool inLine = false;         // a line has begun and not yet ended
    bool afterLineFeed = false;  // the line's last byte was an LF (a CR now stays in a DOS line)
    char pairMayFollow = 0;      // the byte that would pair with the line end just taken, or 0
    bool ended = false;          // a SUB was taken: the file is over

    // What the byte would be, taken now.
    constexpr LineByte roleOf(char byte) const {
        return form == TextForm::Dos ? roleIn<TextForm::Dos>(byte) : roleIn<TextForm::Unix>(byte);
    }
    // Takes the byte: what it was, and the state moves on past it.
    constexpr LineByte take(char byte) {
        return form == TextForm::Dos ? takeIn<TextForm::Dos>(byte) : takeIn<TextForm::Unix>(byte);
    }

    // The same for a form known where it is called (the line read's loop, which is made for
    // each form): `form` must be kForm.
    template <TextForm kForm>
    constexpr LineByte roleIn(char byte) const {
        LineEnds after = *this;
        return after.takeIn<kForm>(byte);
    }
    template <TextForm kForm>
    constexpr LineByte takeIn(char byte) {
        if (ended) return LineByte::EndsFile;
        if (pairMayFollow != 0 && byte == pairMayFollow) {
            pairMayFollow = 0;
            return LineByte::EndsPair;
        }
        return takeUnpaired<kForm>(byte);
    }

    // Takes the byte where it cannot pair with a line end before it and the file has not ended
    // (the line read's step at a stop, once the bytes before it have been taken).
    template <TextForm kForm>
    constexpr LineByte takeUnpaired(char byte) {
        if (endsFile(byte)) {
            ended = true;
            pairMayFollow = 0;
            return LineByte::EndsFile;
        }
        const bool endsLine =
            kForm == TextForm::Dos ? byte == kCR && !afterLineFeed : byte == kCR || byte == kLF;
        if (endsLine) {
            inLine = false;
            afterLineFeed = false;
            pairMayFollow = secondOfLineEnd(byte);
            return LineByte::EndsLine;
        }
        beginLine();
        if (byte == kNUL) return LineByte::Dropped;
        afterLineFeed = kForm == TextForm::Dos && byte == kLF;
        return LineByte::OfLine;
    }

    // The byte that ends the file, whatever came before it.
    static constexpr bool endsFile(char byte) { return byte == kSUB; }

    // Takes a run of bytes of which none is a CR, LF, NUL or SUB, ending in `last`, inside a line
    // (what the block scan finds between two stops): only the last one tells what follows.
    template <TextForm kForm>
    constexpr void takeTextRun(char last) {
        inLine = true;
        pairMayFollow = 0;
        afterLineFeed = kForm == TextForm::Dos && last == kLF;
    }

    // Takes the byte when it pairs with the line end just taken; either way the chance of a pair
    // is over. Whether it did.
    constexpr bool takePair(char byte) {
        const bool pairs = pairMayFollow != 0 && byte == pairMayFollow;
        pairMayFollow = 0;
        return pairs;
    }

    // The same right after the line end `lineEnd` was taken, for a caller that still holds it
    // (the line read, which keeps the check on the bytes it has in hand).
    constexpr bool takePairAfter(char lineEnd, char byte) {
        pairMayFollow = 0;
        return byte == secondOfLineEnd(lineEnd);
    }

    // Whether the byte, taken now, would begin a new line.
    constexpr bool beginsLineAt(char byte) const {
        if (inLine) return false;
        const LineByte role = roleOf(byte);
        return role != LineByte::EndsPair && role != LineByte::EndsFile;
    }

    // Whether the read stands where the next byte would begin a new line: no line is open.
    constexpr bool betweenLines() const { return !inLine; }

    // Whether after the byte the state is the same whatever it was before: inside a line, its
    // last byte no LF. True of every byte that is no stop in either form.
    static constexpr bool leavesKnownState(char byte) {
        return kUnixLineStopBytes.find(byte) == std::string_view::npos;
    }

  private:
    constexpr void beginLine() {
        if (!inLine) afterLineFeed = false;
        inLine = true;
        pairMayFollow = 0;
    }
};

// The state after the bytes, read from a file's start in the form.
constexpr LineEnds lineEndsAfter(std::string_view bytes, TextForm form) {
    LineEnds state{form};
    for (char byte : bytes) state.take(byte);
    return state;
}

// Whether the text ends where a run would begin a new line: after a line end, or empty. (A DOS
// text whose last line ends in a lone LF does not: that LF is a byte of the line.)
constexpr bool endsBetweenLines(std::string_view text, TextForm form) {
    return lineEndsAfter(text, form).betweenLines();
}

// The Unix form drops a UTF-8 byte-order mark at the very start of a data file: editors of other
// systems write one, and it would hide the "-- " of a signature or reach a stamp. The DOS form
// keeps every byte. How many of the file's first bytes it takes.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t byteOrderMarkLength(std::string_view fileStart, TextForm form) {
    return form == TextForm::Unix && fileStart.starts_with(kByteOrderMark) ? kByteOrderMark.size()
                                                                           : 0;
}

// The line end that the Unix form continues a text with: that of the text's last line end (a
// lone LF gives LF; CR LF, LF CR and a lone CR give CR LF), else LF.
std::string_view lastLineEndOf(std::string_view bytes);

}  // namespace zelto
