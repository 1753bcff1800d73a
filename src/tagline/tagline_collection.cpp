/*
 * Loads the existing taglines into a map from text to line number, then settles each offer against
 * that map alone, so a tagline offered twice is found the second time even before it is written.
 * New ones are encoded and queued in pending_, and write() hands the whole queue to the file in
 * one append.
 */
#include "tagline/tagline_collection.h"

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

}  // namespace

TaglineCollection::TaglineCollection(const DataFolder& folder, ChannelTable& channels)
    : file_(folder, kTaglineFileName, channels, kTaglineChannel), form_(channels.textForm()) {
    std::uint64_t number = 0;
    for (const Text& line : file_.lines()) {
        ++number;
        known_.try_emplace(
            withoutTrailingBlanks(TextLine::fromFileBytes(line, channels.textForm()).characters()),
            number);
    }
}

OfferedTagline TaglineCollection::offer(const std::u32string& tagline) {
    const std::u32string key = withoutTrailingBlanks(tagline);
    if (auto found = known_.find(key); found != known_.end()) {
        return {TaglineOutcome::AlreadyThere, found->second};
    }
    std::optional<Text> bytes = bytesInForm(key, form_);
    // Refused before the queue or the map is touched, so the same tagline offered again is refused
    // again.
    if (!bytes) return {TaglineOutcome::NotInCodePage437, 0};
    pending_.push_back(std::move(*bytes));
    // Counted after the push: with 10 lines read and this the first one pending, the number is 11.
    const std::uint64_t number = file_.lines().size() + pending_.size();
    known_.emplace(key, number);
    return {TaglineOutcome::Added, number};
}

void TaglineCollection::write() {
    file_.append(pending_);
    pending_.clear();
}

}  // namespace zelto
