#include "app/tagline_commands.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_control.h"
#include "app/shown_text.h"
#include "base/failure.h"
#include "base/utf8.h"
#include "files/data_folder.h"
#include "files/file_names.h"
#include "files/host_failures.h"
#include "files/mail_texts.h"
#include "platform/command_output.h"
#include "platform/terminal.h"
#include "tagline/picker.h"
#include "tagline/random_source.h"
#include "tagline/stamp_lines.h"
#include "tagline/tagline_collection.h"
#include "tagline/tagline_text.h"

namespace zelto {
namespace {

constexpr std::string_view kStandardInputName = "-";

void printLine(const std::string& line) {
    platform::writeCommandOutput(line + "\n");
}

void printProblem(const std::string& line) {
    platform::writeStandardError("zelto: " + line + "\n");
}

std::string counted(std::uint64_t count, std::string_view thing) {
    std::string text = std::to_string(count) + " " + std::string(thing);
    return count == 1 ? text : text + "s";
}

// The tagline file's path for a failure that came before it was found.
std::string taglineFilePath(const DataFolder& dataFolder) {
    try {
        ResolvedName resolved = resolveFileName(kTaglineFileName, dataFolder);
        if (!resolved.hostPath.empty()) return shown(resolved.hostPath);
    } catch (const RunFailure&) {
        // The folder's path says enough.
    }
    const std::string& folder = dataFolder.path;
    return shown(folder.empty() ? std::string(kTaglineFileName)
                                : folder + "/" + std::string(kTaglineFileName));
}

// Runs the work on the tagline file; a failure is printed with the file's path.
int withCollection(const DataFolder& folder, TextForm form,
                   const std::function<int(TaglineCollection&)>& work) {
    try {
        ChannelTable channels(form);
        TaglineCollection collection(folder, channels);
        if (collection.created())
            printLine("Created the tagline file " + shown(collection.hostPath()));
        return work(collection);
    } catch (const RunFailure& failure) {
        printProblem(taglineFilePath(folder) + ": " + std::string(failure.text()));
    }
    return 1;
}

std::string lacksCharacterOf(const TaglineCollection& collection) {
    return shown(collection.hostPath()) +
           ": code page 437, the text of the DOS form, lacks a character of the tagline; it is "
           "not added";
}

// The arguments joined with one blank, leading and trailing blanks dropped.
std::string joinedText(const std::vector<std::string_view>& words) {
    std::string text;
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (index > 0) text += ' ';
        text += words[index];
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

int addCommand(const DataFolder& folder, TextForm form,
               const std::vector<std::string_view>& words) {
    const std::string text = joinedText(words);
    if (text.empty()) {
        printProblem("an empty tagline is not added");
        return 1;
    }
    const std::optional<std::u32string> tagline = decodeUtf8(text);
    if (!tagline) {
        printProblem("a tagline that is not valid UTF-8 is not added");
        return 1;
    }
    if (holdsControlCharacter(*tagline)) {
        printProblem("a tagline holding a control character is not added");
        return 1;
    }
    return withCollection(folder, form, [&](TaglineCollection& collection) {
        const OfferedTagline offered = collection.offer(*tagline);
        collection.write();
        const std::string where =
            std::to_string(offered.line) + " of " + shown(collection.hostPath());
        switch (offered.outcome) {
            case TaglineOutcome::AlreadyThere:
                printLine("Already line " + where);
                return 0;
            case TaglineOutcome::NotInCodePage437:
                printProblem(lacksCharacterOf(collection));
                return 1;
            case TaglineOutcome::Added:
                break;
        }
        std::string line = "Added as line " + where;
        if (tagline->size() > kTaglineLength) {
            line += " (longer than 60 characters: a run offers its first 60)";
        }
        printLine(line);
        return 0;
    });
}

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

// What a run started now would offer first: the same seed, draw, line and cut.
int pickCommand(const DataFolder& folder, TextForm form, const std::vector<std::string_view>&) {
    TextLine tagline;
    try {
        TaglinePicker picker;
        picker.random.seed(timeOfDaySeconds());
        ChannelTable channels(form);
        tagline = pickTagline(picker, channels, folder);
    } catch (const RunFailure& failure) {
        printProblem(taglineFilePath(folder) + ": " + std::string(failure.text()));
        return 1;
    }
    platform::writeCommandOutput(tagline.bytes(form) + "\n");
    return 0;
}

// The host's text form and data folder, chosen as for a run, for the command; a ZELTO_TEXT that
// names no form ends it.
int onTaglineFile(int (*command)(const DataFolder& folder, TextForm form,
                                 const std::vector<std::string_view>& words),
                  const std::vector<std::string_view>& words) {
    const std::optional<TextFormChoice> form = chooseHostTextForm();
    if (!form) {
        printProblem(std::string(kUnknownTextFormText));
        return 1;
    }
    return command(chooseDataFolder(), form->form, words);
}

}  // namespace

int addTaglineCommand(const std::vector<std::string_view>& words) {
    return onTaglineFile(addCommand, words);
}

int collectTaglinesCommand(const std::vector<std::string_view>& files) {
    return onTaglineFile(collectCommand, files);
}

int pickTaglineCommand() {
    return onTaglineFile(pickCommand, {});
}

}  // namespace zelto
