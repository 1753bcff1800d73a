#include "collect/collect_command.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/shown_text.h"
#include "app/tagline_commands.h"
#include "collect/mail_texts.h"
#include "files/host_failures.h"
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
    }
    std::string outcomes() const {
        std::string text =
            std::to_string(added) + " added, " + std::to_string(already) + " already there";
        if (lacking > 0) text += ", " + std::to_string(lacking) + " not in code page 437";
        return text;
    }
};

struct FileRead {
    std::string name;
    std::vector<std::u32string> taglines;
    Tally tally;
};

// The taglines of the stamps in the file; a file that cannot be read is named with the reason.
bool readStamps(std::string_view name, FileRead& file) {
    auto take = [&file](std::string_view text) {
        for (std::u32string& tagline : stampTaglines(text)) {
            file.taglines.push_back(std::move(tagline));
        }
    };
    const bool standardInput = name == kStandardInputName;
    const int error = standardInput ? readMailTextsFromStandardInput(take)
                                    : readMailTexts(std::string(name), take);
    file.name = standardInput ? "standard input" : shown(name);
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
    bool anyFound = false;
    std::vector<FileRead> files;
    for (std::string_view name : names) {
        FileRead file;
        if (!readStamps(name, file)) {
            allRead = false;
            continue;
        }
        anyFound = anyFound || !file.taglines.empty();
        files.push_back(std::move(file));
    }
    // Without a tagline to add, the tagline file is not even opened.
    if (anyFound) {
        const int status = withCollection(folder, form, [&](TaglineCollection& collection) {
            for (FileRead& file : files) {
                for (const std::u32string& tagline : file.taglines) {
                    file.tally.count(collection.offer(tagline).outcome);
                }
            }
            collection.write();
            return 0;
        });
        if (status != 0) return status;
    }
    printTallies(files);
    return allRead ? 0 : 1;
}

}  // namespace zelto
