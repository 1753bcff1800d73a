#include "app/tagline_commands.h"

#include <cerrno>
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
#include "platform/command_output.h"
#include "platform/file_services.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/glyphs.h"
#include "tagline/picker.h"
#include "tagline/random_source.h"
#include "tagline/tagline_collection.h"
#include "tagline/tagline_text.h"

namespace zelto {
namespace {

// The tagline file's path for a failure that came before it was found.
std::string taglineFilePath(const DataFolder& dataFolder) {
    // Resolving the name can raise a RunFailure of its own; it is swallowed here because the
    // caller is already reporting another one.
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

}  // namespace

void printLine(const std::string& line) {
    platform::writeCommandOutput(line + "\n");
}

void printProblem(const std::string& line) {
    platform::writeStandardError("zelto: " + line + "\n");
}

// Only a count of 1 stays singular: 0 gives "0 taglines", 1 gives "1 tagline". The plural is a
// bare "s", so the thing must be a word that takes one.
std::string counted(std::uint64_t count, std::string_view thing) {
    std::string text = std::to_string(count) + " " + std::string(thing);
    return count == 1 ? text : text + "s";
}

namespace {

// Said on standard error while another program keeps the tagline file's lock.
void noteLockWait(const std::string& hostPath) {
    printProblem("waiting for " + shown(hostPath) + ": another program holds its lock");
}

}  // namespace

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

namespace {

std::string lacksCharacterOf(const TaglineCollection& collection) {
    return shown(collection.hostPath()) +
           ": code page 437, the text of the DOS form, lacks a character of the tagline; it is "
           "not added";
}

// The arguments joined with one blank, leading and trailing blanks dropped.
std::string joinedText(const std::vector<std::string_view>& words) {
    // Blanks inside the text survive: the words " a", "" and "b " join to " a  b ", which is
    // trimmed to "a  b".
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
int onTaglineFile(TaglineCommandBody command, const std::vector<std::string_view>& words) {
    const std::optional<TextFormChoice> form = chooseHostTextForm();
    if (!form) {
        printProblem(std::string(kUnknownTextFormText));
        return 1;
    }
    return command(chooseDataFolder(), form->form, words);
}

// The address space the collect program needs to load the mail library and set it up (about
// 15 MB), with room to spare.
constexpr std::size_t kCollectProgramLeastAddressSpace = 24 * 1024 * 1024;

// Where the collect program is: below the prefix this program is installed under, else beside
// it, as in the build tree.
std::vector<std::string> collectProgramPlaces() {
    const std::optional<std::string> program = platform::ownProgramPath();
    if (!program) return {};
    const std::string folder = program->substr(0, program->rfind('/') + 1);
    return {folder + "../" + ZELTO_COLLECT_BELOW_PREFIX, folder + ZELTO_COLLECT_PROGRAM_NAME};
}

// `--collect` goes on in the collect program, with the same files (after a "--", so that none is
// taken for an option) and environment, which gives its output and exit status; only when it
// cannot be started does this program say so. Each file is a whole argument of the program, so
// its data ends where the argument does.
int handOffToCollectProgram(const std::vector<std::string_view>& files) {
    // The mail library's own start-up, before the collect program's first line, aborts when it
    // finds too little memory: that is told here, as any command tells it.
    if (!platform::addressSpaceLimitAllows(kCollectProgramLeastAddressSpace)) {
        platform::writeStandardError(kCommandOutOfMemory);
        return 1;
    }
    const std::vector<std::string> places = collectProgramPlaces();
    for (const std::string& place : places) {
        std::vector<const char*> arguments{place.c_str(), "--collect", "--"};
        for (std::string_view file : files) arguments.push_back(file.data());
        arguments.push_back(nullptr);
        const int error = platform::replaceProcess(place, arguments.data());
        if (error == ENOENT || error == ENOTDIR) continue;
        printProblem("--collect: the program that reads mail, " + shown(place) +
                     ", cannot be started: " + platform::hostErrorText(error));
        return 1;
    }
    printProblem(
        "--collect: the program that reads mail, " +
        (places.empty() ? std::string(ZELTO_COLLECT_BELOW_PREFIX) : shown(places.front())) +
        ", is not installed");
    return 1;
}

}  // namespace

int addTaglineCommand(const std::vector<std::string_view>& words) {
    return onTaglineFile(addCommand, words);
}

int collectTaglinesCommand(const std::vector<std::string_view>& files, TaglineCommandBody body) {
    if (body == nullptr) return handOffToCollectProgram(files);
    return onTaglineFile(body, files);
}

int pickTaglineCommand() {
    return onTaglineFile(pickCommand, {});
}

}  // namespace zelto
