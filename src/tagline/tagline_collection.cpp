#include "tagline/tagline_collection.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "base/code_page_437.h"
#include "base/text_line.h"
#include "base/utf8.h"
#include "files/text_input_file.h"
#include "tagline/picker.h"
#include "tagline/tagline_text.h"

namespace zelto {
namespace {

// The bytes of the tagline in the form in use; nothing when code page 437 lacks a character.
std::optional<Text> bytesInForm(const std::u32string& tagline, TextForm form) {
    if (form == TextForm::Unix) return encodeUtf8(tagline);
    Text bytes;
    for (char32_t character : tagline) {
        std::optional<unsigned char> byte = toCodePage437(character);
        if (!byte) return std::nullopt;
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

std::string_view withoutTrailingSpaces(std::string_view bytes) {
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    return bytes;
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// The taglines looked for, each by its characters as UTF-8 without trailing blanks, and the
// first line of the file found to hold it.
class Wanted {
  public:
    explicit Wanted(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            found_.try_emplace(key, 0);
            longest_ = std::max(longest_, key.size());
        }
    }

    // Compares one line of the file: its bytes are compared as they are while they are ASCII
    // (the same in both forms and as UTF-8), converted only when they are not.
    void compare(std::string_view bytes, TextForm form, SameTagline same, std::uint64_t number) {
        bytes = withoutTrailingSpaces(bytes);
        // A line holds at least as many UTF-8 bytes as its own bytes: one longer than every
        // tagline looked for equals none of them, whatever its form.
        if (same == SameTagline::WholeLine && bytes.size() > longest_) return;
        if (isAscii(bytes)) {
            note(bytes, number);
            if (same == SameTagline::WholeLineOrItsOffer && bytes.size() > kTaglineLength) {
                note(withoutTrailingSpaces(bytes.substr(0, kTaglineLength)), number);
            }
            return;
        }
        const std::u32string characters = TextLine::fromFileBytes(bytes, form).characters();
        note(encodeUtf8(withoutTrailingBlanks(characters)), number);
        if (same == SameTagline::WholeLineOrItsOffer && characters.size() > kTaglineLength) {
            note(encodeUtf8(withoutTrailingBlanks(
                     std::u32string_view(characters).substr(0, kTaglineLength))),
                 number);
        }
    }

    std::uint64_t lineOf(const std::string& key) const { return found_.at(key); }
    void place(const std::string& key, std::uint64_t number) { found_[key] = number; }

  private:
    void note(std::string_view key, std::uint64_t number) {
        // Most lines are passed over by their length alone, without a lookup.
        if (key.size() > longest_) return;
        auto entry = found_.find(std::string(key));
        if (entry != found_.end() && entry->second == 0) entry->second = number;
    }

    std::unordered_map<std::string, std::uint64_t> found_;
    std::size_t longest_ = 0;
};

}  // namespace

TaglineCollection::TaglineCollection(const DataFolder& folder, ChannelTable& channels,
                                     LockWaitNote note)
    : file_(folder, kTaglineFileName, channels.textForm(), note),
      folder_(folder),
      channels_(channels) {}

std::vector<OfferedTagline> TaglineCollection::add(const std::vector<std::u32string>& taglines,
                                                   SameTagline same) {
    const TextForm form = channels_.textForm();
    std::vector<std::string> keys;
    keys.reserve(taglines.size());
    for (const std::u32string& tagline : taglines) {
        keys.push_back(encodeUtf8(withoutTrailingBlanks(tagline)));
    }
    Wanted wanted(keys);
    // A file whose bytes hold none of the taglines, in any form its lines may be read in, holds
    // no line equal to one: its lines are only counted.
    std::vector<std::string> sought;
    for (const std::u32string& tagline : taglines) {
        const std::u32string key = withoutTrailingBlanks(tagline);
        sought.push_back(encodeUtf8(key));
        if (std::optional<Text> cp437 = bytesInForm(key, TextForm::Dos)) sought.push_back(*cp437);
    }
    const bool mayHold = file_.lookAtEnd(sought);
    std::uint64_t lines = 0;
    if (mayHold || same == SameTagline::WholeLineOrItsOffer) {
        std::uint64_t number = 0;
        lines =
            file_.readLines(folder_, kTaglineFileName, channels_, kTaglineChannel,
                            [&](const Text& line) { wanted.compare(line, form, same, ++number); });
    } else {
        lines = file_.countLines(folder_, kTaglineFileName, channels_, kTaglineChannel);
    }
    std::vector<OfferedTagline> outcomes;
    std::vector<Text> added;
    for (std::size_t index = 0; index < taglines.size(); ++index) {
        if (const std::uint64_t line = wanted.lineOf(keys[index]); line != 0) {
            outcomes.push_back({TaglineOutcome::AlreadyThere, line});
            continue;
        }
        std::optional<Text> bytes = bytesInForm(withoutTrailingBlanks(taglines[index]), form);
        if (!bytes) {
            outcomes.push_back({TaglineOutcome::NotInCodePage437, 0});
            continue;
        }
        added.push_back(std::move(*bytes));
        const std::uint64_t line = lines + added.size();
        wanted.place(keys[index], line);
        outcomes.push_back({TaglineOutcome::Added, line});
    }
    file_.append(added);
    return outcomes;
}

}  // namespace zelto
