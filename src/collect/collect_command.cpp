/*
 * Gathers taglines from the inputs named, or from standard input when none is, and offers them to
 * the tagline collection in one batch. Each input is read into its own FileRead, and the taglines
 * of those read to the end are strung together in input order. The outcomes come back by position
 * and are dealt out to the files again in that same order, so their order and number must not
 * change in between. Counts are printed last, per file and summed.
 */
#include "collect/collect_command.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/shown_text.h"
#include "app/tagline_commands.h"
#include "collect/mail_texts.h"
#include "files/host_failures.h"
#include "tagline/picker.h"
#include "tagline/stamp_lines.h"
#include "tagline/tagline_collection.h"

namespace zelto {
namespace {

constexpr std::string_view kStandardInputName = "-";

// What the taglines of one file, or of them all, came to.
struct Tally {
    std::uint64_t found = 0;
    std::uint64_t added = 0;
    std::uint64_t already = 0;
    std::uint64_t lacking = 0;
    std::uint64_t tooLong = 0;

    // Every outcome raises found, but a tagline turned away by keep never gets one: three offered
    // and one too long give 3 found and, apart from them, 1 too long.
    void count(TaglineOutcome outcome) {
        ++found;
        switch (outcome) {
            case TaglineOutcome::Added:
                ++added;
                break;
            case TaglineOutcome::AlreadyThere:
                ++already;
                break;
            case TaglineOutcome::NotInCodePage437:
                ++lacking;
                break;
        }
    }
    void add(const Tally& other) {
        found += other.found;
        added += other.added;
        already += other.already;
        lacking += other.lacking;
        tooLong += other.tooLong;
    }
    // The first two counts are shown even at zero, the other two only when there is something to
    // tell.
    std::string outcomes() const {
        std::string text =
            std::to_string(added) + " added, " + std::to_string(already) + " already there";
        if (lacking > 0) text += ", " + std::to_string(lacking) + " not in code page 437";
        if (tooLong > 0) text += ", " + std::to_string(tooLong) + " too long";
        return text;
    }
};

struct FileRead {
    std::string name;
    std::vector<std::u32string> taglines;
    Tally tally;
};

// A tagline over 60 characters is none that a stamp holds: a run would offer only its start.
void keep(FileRead& file, std::u32string tagline) {
    // The size is in code points, not bytes; a tagline of exactly the limit is kept.
    if (tagline.size() > kTaglineLength) {
        ++file.tally.tooLong;
        return;
    }
    file.taglines.push_back(std::move(tagline));
}

// The taglines of the stamps in the file, or of its records when it is a fortune file; a file
// that cannot be read, or whose reading fails partway, is named with the reason.
bool readStamps(std::string_view name, FileRead& file) {
    const bool standardInput = name == kStandardInputName;
    file.name = standardInput ? "standard input" : shown(name);
    // Plain text arrives in blocks, so its taker lives across the calls and is finished after the
    // last one; a mail part arrives whole and is searched at once.
    PlainTextTaglines plain;
    MailTextTaker take;
    take.text = [&](std::string_view text, TextSource source) {
        if (source == TextSource::PlainText) {
            plain.take(text);
            return;
        }
        for (std::u32string& tagline : stampTaglines(text)) keep(file, std::move(tagline));
    };
    // A note, such as one on a skipped message, is printed but does not make the read fail.
    take.note = [&](std::string_view note) { printProblem(file.name + ": " + std::string(note)); };
    const int error = standardInput ? readMailTextsFromStandardInput(take)
                                    : readMailTexts(std::string(name), take);
    for (std::u32string& tagline : plain.finish()) keep(file, std::move(tagline));
    if (error == 0) return true;
    printProblem(
        file.name + ": " +
        std::string(failureText(static_cast<int>(openFailure(error, OpenPurpose::Reading)))));
    return false;
}

void printTallies(const std::vector<FileRead>& files) {
    Tally sum;
    for (const FileRead& file : files) {
        printLine(file.name + ": " + counted(file.tally.found, "tagline") +
                  " found: " + file.tally.outcomes());
        sum.add(file.tally);
    }
    printLine(counted(sum.found, "tagline") + " found in " + counted(files.size(), "file") + ": " +
              sum.outcomes());
}

}  // namespace

int collectCommand(const DataFolder& folder, TextForm form,
                   const std::vector<std::string_view>& given) {
    std::vector<std::string_view> names = given;
    if (names.empty()) names.push_back(kStandardInputName);
    bool allRead = true;
    std::vector<FileRead> files;
    std::vector<std::u32string> taglines;
    for (std::string_view name : names) {
        FileRead file;
        // What was gathered before a failure is dropped with the file; the other files still go
        // on.
        if (!readStamps(name, file)) {
            allRead = false;
            continue;
        }
        // Copied, not moved: the file's own list is needed later to tell how many outcomes are
        // its.
        taglines.insert(taglines.end(), file.taglines.begin(), file.taglines.end());
        files.push_back(std::move(file));
    }
    // Without a tagline to add, the tagline file is not even opened.
    if (!taglines.empty()) {
        const int status = withCollection(folder, form, [&](TaglineCollection& collection) {
            const std::vector<OfferedTagline> outcomes =
                collection.add(taglines, SameTagline::WholeLineOrItsOffer);
            // Runs on across the files: with 2 and 3 taglines, the first takes outcomes 0 and 1,
            // the second 2 to 4.
            std::size_t next = 0;
            for (FileRead& file : files) {
                for (std::size_t index = 0; index < file.taglines.size(); ++index) {
                    file.tally.count(outcomes[next++].outcome);
                }
            }
            return 0;
        });
        if (status != 0) return status;
    }
    // A file that failed is missing from the lines and from the file count; only the status 1 and
    // its reported problem tell of it.
    printTallies(files);
    return allRead ? 0 : 1;
}

}  // namespace zelto
