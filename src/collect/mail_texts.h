// Reading mail and news: the plain text parts of every message that a file holds, their
// transfer encoding (quoted-printable, base64) undone, their charset converted to UTF-8 and
// format=flowed lines joined back. A file is one message, an mbox of many (it begins with a
// "From " line), or, when it does not begin with a header that holds a From:, Date: or
// Message-ID: field, plain text. The input is read as a stream, one message at a time, from
// files, pipes and standard input alike, and its memory stays bounded: a message over 16 MiB,
// or with more than 10,000 parts, is skipped with a note, and so is an input with no line end
// in 16 MiB. Nothing is ever written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace zelto {

enum class TextSource {
    MailPart,   // the whole text of one part, UTF-8 when its charset could be converted
    PlainText,  // the next lines of a plain text, each ended, as they are in the file
};

struct MailTextTaker {
    std::function<void(std::string_view text, TextSource source)> text;
    // A message or the rest of an input passed over, said in words.
    std::function<void(std::string_view note)> note;
};

// The limits that bound the memory; smaller ones only for tests.
struct MailLimits {
    std::size_t messageBytes = 16u << 20;
    std::size_t parts = 10'000;
};

// The host's error (errno) when the file cannot be opened or its reading fails, else 0.
int readMailTexts(const std::string& path, const MailTextTaker& take,
                  const MailLimits& limits = {});
int readMailTextsFromStandardInput(const MailTextTaker& take, const MailLimits& limits = {});

// The lines of a format=flowed text joined back as RFC 3676 says: a line that ends in a blank
// goes on in the next one of the same quote depth; the stuffed blank is taken off.
std::string joinedFlowedLines(std::string_view text, bool deleteSpace);

}  // namespace zelto
