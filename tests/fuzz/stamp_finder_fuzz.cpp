// The stamp finder and the mail reader on fuzzer-made input: the bytes as a message's text, as
// plain text in pieces, and as a file of mail or news read as a stream. What comes out is never
// empty and never holds a control character; and nothing crashes. (What is longer than a stamp
// holds is told apart by the command, which counts it as too long.)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "collect/mail_texts.h"
#include "fuzz_support.h"
#include "tagline/stamp_lines.h"
#include "tagline/tagline_text.h"

namespace zelto::fuzzing {
namespace {

void checkTaglines(const std::vector<std::u32string>& taglines) {
    for (const std::u32string& tagline : taglines) {
        require(!tagline.empty(), "an empty tagline");
        require(!holdsControlCharacter(tagline), "a control character in a tagline");
    }
}

const std::string& inputPath() {
    static const std::string path = makeTemporaryDirectory() + "/input";
    return path;
}

}  // namespace
}  // namespace zelto::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelto;
    using namespace zelto::fuzzing;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkTaglines(stampTaglines(bytes));

    // Plain text in two pieces cut at a line end, as the reader hands it out.
    PlainTextTaglines plain;
    const std::size_t cut = bytes.find('\n', bytes.size() / 2);
    plain.take(bytes.substr(0, cut == std::string_view::npos ? bytes.size() : cut + 1));
    if (cut != std::string_view::npos) plain.take(bytes.substr(cut + 1));
    const std::vector<std::u32string> records = plain.finish();
    checkTaglines(records);

    {
        std::ofstream file(inputPath(), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    MailTextTaker take;
    take.text = [](std::string_view text, TextSource source) {
        if (source == TextSource::MailPart) checkTaglines(stampTaglines(text));
    };
    take.note = [](std::string_view note) { require(!note.empty(), "an empty note"); };
    require(readMailTexts(inputPath(), take, MailLimits{4096, 16}) == 0, "a read error");
    return 0;
}
