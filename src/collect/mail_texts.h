// Reading mail and news through a MIME library: the plain text parts of every message that a
// file holds, their transfer encoding (quoted-printable, base64) undone and their charset
// converted to UTF-8. A file is one message, an mbox of many (it begins with a "From " line), or,
// when it begins with no header field at all, one plain text. Nothing is ever written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zelto {

// Given each text in the order found: UTF-8 when its part named a charset that could be
// converted, else the part's bytes as they are.
using TakeMailText = std::function<void(std::string_view text)>;

// The host's error (errno) when the file cannot be opened or read, else 0.
int readMailTexts(const std::string& path, const TakeMailText& take);
int readMailTextsFromStandardInput(const TakeMailText& take);

}  // namespace zelto
