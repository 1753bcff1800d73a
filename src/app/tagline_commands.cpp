#include "app/tagline_commands.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run_control.h"
#include "app/shown_text.h"
#include "base/cell_width.h"
#include "base/failure.h"
#include "base/text.h"
#include "base/text_line.h"
#include "base/utf8.h"
#include "files/data_folder.h"
#include "files/file_names.h"
#include "files/host_failures.h"
#include "files/mail_texts.h"
#include "platform/command_output.h"
#include "platform/terminal.h"
#include "screen/glyphs.h"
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

// Said on standard error while another program keeps the tagline file's lock.
void noteLockWait(const std::string& hostPath) {
    printProblem("waiting for " + shown(hostPath) + ": another program holds its lock");
}

// Runs the work on the tagline file; a failure is printed with the file's path.
int withCollection(const DataFolder& folder, TextForm form,
                   const std::function<int(TaglineCollection&)>& work) {
    try {
        ChannelTable channels(form);
        TaglineCollection collection(folder, channels, noteLockWait);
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

// Why the text cannot be a tagline, when it cannot.
std::optional<std::string> refusalOf(const std::string& text,
                                     const std::optional<std::u32string>& tagline) {
    if (text.empty()) return "an empty tagline is not added";
    if (!tagline) return "a tagline that is not valid UTF-8 is not added";
    if (holdsControlCharacter(*tagline))
        return "a tagline holding a control character is not added";
    // A line longer than a run reads would make every later run fail.
    if (tagline->size() > kMaxTextLength) {
        return "a tagline longer than 32,767 characters, more than a run can read, is not added";
    }
    return std::nullopt;
}

int addCommand(const DataFolder& folder, TextForm form,
               const std::vector<std::string_view>& words) {
    const std::string text = joinedText(words);
    const std::optional<std::u32string> tagline = decodeUtf8(text);
    if (std::optional<std::string> refusal = refusalOf(text, tagline)) {
        printProblem(*refusal);
        return 1;
    }
    return withCollection(folder, form, [&](TaglineCollection& collection) {
        const OfferedTagline offered = collection.add({*tagline}, SameTagline::WholeLine).front();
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
    std::uint64_t tooLong = 0;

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
    PlainTextTaglines plain;
    MailTextTaker take;
    take.text = [&](std::string_view text, TextSource source) {
        if (source == TextSource::PlainText) {
            plain.take(text);
            return;
        }
        for (std::u32string& tagline : stampTaglines(text)) keep(file, std::move(tagline));
    };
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

int collectCommand(const DataFolder& folder, TextForm form,
                   const std::vector<std::string_view>& given) {
    std::vector<std::string_view> names = given;
    if (names.empty()) names.push_back(kStandardInputName);
    bool allRead = true;
    std::vector<FileRead> files;
    std::vector<std::u32string> taglines;
    for (std::string_view name : names) {
        FileRead file;
        if (!readStamps(name, file)) {
            allRead = false;
            continue;
        }
        taglines.insert(taglines.end(), file.taglines.begin(), file.taglines.end());
        files.push_back(std::move(file));
    }
    // Without a tagline to add, the tagline file is not even opened.
    if (!taglines.empty()) {
        const int status = withCollection(folder, form, [&](TaglineCollection& collection) {
            const std::vector<OfferedTagline> outcomes =
                collection.add(taglines, SameTagline::WholeLineOrItsOffer);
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
    printTallies(files);
    return allRead ? 0 : 1;
}

// The tagline as the screen shows it, in UTF-8: a control byte of the file reaches no terminal
// that prints it (a shell prompt's, say). A mark stays with the character before it, as in its
// cell on the screen.
std::string shownTagline(const TextLine& tagline) {
    std::u32string characters;
    for (char32_t character : tagline.characters()) {
        const bool joins = !characters.empty() && cellWidthOf(character) == CellWidth::Joins;
        characters += joins ? character : shownCharacter(character);
    }
    return encodeUtf8(characters);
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
    platform::writeCommandOutput(shownTagline(tagline) + "\n");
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
