#include "app/command_check.h"

#include <algorithm>
#include <optional>
#include <span>

#include "app/shown_text.h"
#include "platform/environment.h"
#include "platform/file_services.h"
#include "platform/process.h"

namespace zelto {
namespace {

constexpr std::string_view kBlanks = " \t";
// Where the shell looks for programs when PATH is not set.
constexpr std::string_view kDefaultSearchPath = "/bin:/usr/bin";
constexpr std::string_view kOwnName = "zelto";

// Words the shell takes itself, keywords and built-in commands: checked as such, they run.
constexpr std::string_view kShellWords[] = {
    "!",       "{",        "}",     "[[",    "]]",       "case",   "do",    "done",     "elif",
    "else",    "esac",     "fi",    "for",   "function", "if",     "in",    "select",   "then",
    "time",    "until",    "while", ".",     ":",        "[",      "alias", "bg",       "break",
    "cd",      "continue", "echo",  "eval",  "exit",     "export", "false", "fg",       "getopts",
    "hash",    "jobs",     "kill",  "local", "printf",   "pwd",    "read",  "readonly", "return",
    "set",     "shift",    "test",  "times", "trap",     "true",   "type",  "ulimit",   "umask",
    "unalias", "unset",    "wait"};
// Built-in commands that run the word after them as the program.
constexpr std::string_view kWordsRunningTheNext[] = {"exec", "command"};
// Bytes that make a word more than a plain name to the shell; such a word is not checked.
constexpr std::string_view kShellSyntax = "$`\"'\\*?[]~(){}<>|&;#=";

bool isOneOf(std::string_view word, std::span<const std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::vector<std::string_view> split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(separators);
        if (start == std::string_view::npos) break;
        const std::size_t end = text.find_first_of(separators, start);
        words.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end);
    }
    return words;
}

bool isNameCharacter(char byte, bool first) {
    const bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_';
    return letter || (!first && byte >= '0' && byte <= '9');
}

std::size_t nameLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && isNameCharacter(text[length], length == 0)) ++length;
    return length;
}

// NAME=value before the command sets a variable for it.
bool isAssignment(std::string_view word) {
    const std::size_t length = nameLength(word);
    return length > 0 && length < word.size() && word[length] == '=';
}

// The program word that the command's first word stands for, and the variable it came from.
struct ProgramWord {
    std::string word;
    std::string variable;  // empty when the command names it itself
};

// A word without expansions, or one that begins with ~/ (the home folder); nothing for any other
// shell syntax.
std::optional<ProgramWord> plainWord(std::string_view word) {
    std::string home;
    if (word.starts_with("~/")) {
        std::optional<std::string> folder = platform::homeDirectory();
        if (!folder) return std::nullopt;
        home = *folder;
        word.remove_prefix(1);
    }
    if (word.find_first_of(kShellSyntax) != std::string_view::npos) return std::nullopt;
    return ProgramWord{home + std::string(word), {}};
}

// A word made of one parameter expansion, as the shell expands it: $NAME, ${NAME},
// ${NAME:-WORD} or ${NAME-WORD}, where WORD is a plain word or again such an expansion, the
// whole maybe between double quotes. Nothing for any other shell syntax.
std::optional<ProgramWord> expanded(std::string_view word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        word = word.substr(1, word.size() - 2);
    }
    if (!word.starts_with('$')) return plainWord(word);
    word.remove_prefix(1);
    const bool braced = word.starts_with('{');
    if (braced) {
        if (!word.ends_with('}')) return std::nullopt;
        word = word.substr(1, word.size() - 2);
    }
    const std::string name(word.substr(0, nameLength(word)));
    std::string_view rest = word.substr(name.size());
    if (name.empty() || (!braced && !rest.empty())) return std::nullopt;
    if (!rest.empty()) {
        if (rest.starts_with(':')) rest.remove_prefix(1);
        if (!rest.starts_with('-')) return std::nullopt;
        rest.remove_prefix(1);
    }
    if (std::optional<std::string> value = platform::environmentValue(name.c_str())) {
        std::vector<std::string_view> fields = split(*value, kBlanks);
        return ProgramWord{fields.empty() ? "" : std::string(fields.front()), name};
    }
    if (rest.empty()) return ProgramWord{"", name};
    return expanded(rest);
}

// The word that the shell runs as the program: past assignments and exec or command; nothing
// when that is a word of the shell's own, or not plain enough to tell.
std::optional<ProgramWord> programWord(std::string_view command) {
    for (std::string_view word : split(command, kBlanks)) {
        if (isAssignment(word) || isOneOf(word, kWordsRunningTheNext)) continue;
        if (isOneOf(word, kShellWords)) return std::nullopt;
        return expanded(word);
    }
    return std::nullopt;
}

// Where the shell finds the program: a word with a slash is a path, any other is looked for in
// each folder of PATH (an empty entry is the working directory).
std::optional<std::string> programPath(const std::string& word) {
    if (word.find('/') != std::string::npos) {
        return platform::isRunnableProgram(word) ? std::optional(word) : std::nullopt;
    }
    const std::string path =
        platform::environmentValue("PATH").value_or(std::string(kDefaultSearchPath));
    std::string_view folders = path;
    for (;;) {
        const std::size_t end = folders.find(':');
        std::string folder(folders.substr(0, end));
        if (folder.empty()) folder = ".";
        const std::string candidate = folder + "/" + word;
        if (platform::isRunnableProgram(candidate)) return candidate;
        if (end == std::string_view::npos) return std::nullopt;
        folders.remove_prefix(end + 1);
    }
}

bool namesZelto(const std::string& word) {
    const std::size_t slash = word.rfind('/');
    return std::string_view(word).substr(slash == std::string::npos ? 0 : slash + 1) == kOwnName;
}

bool isThisProgram(const std::string& path) {
    const auto own = platform::ownProgramIdentity();
    return own && platform::pathIdentity(path) == own;
}

bool holdsControlBytes(std::string_view command) {
    return std::any_of(command.begin(), command.end(), [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return (value < 0x20 && byte != '\t') || value == 0x7F;
    });
}

std::string throughVariable(const ProgramWord& program) {
    return program.variable.empty() ? "" : " (through $" + program.variable + ")";
}

// The problem of the program word, if any.
std::optional<std::string> programProblem(const ProgramWord& program, const std::string& file) {
    if (program.word.empty()) {
        return "the command names no program ($" + program.variable +
               " is not set): write your editor command in " + file;
    }
    const std::optional<std::string> path = programPath(program.word);
    if (namesZelto(program.word) || (path && isThisProgram(*path))) {
        return "the command runs ZELTO itself" + throughVariable(program) +
               ": name your real editor in " + file + ", such as vi or nano";
    }
    if (!path) {
        const bool searched = program.word.find('/') == std::string::npos;
        return shown(program.word) + throughVariable(program) +
               (searched ? " is no program on PATH" : " is no program that can be run") +
               ": name your editor in " + file + ", such as vi or nano";
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> editorCommandProblems(std::string_view command,
                                               const std::string& filePath) {
    std::vector<std::string> problems;
    if (command.starts_with(kByteOrderMark)) {
        problems.push_back("remove the byte-order mark before the command in " + filePath);
        command.remove_prefix(kByteOrderMark.size());
    }
    if (holdsControlBytes(command)) {
        problems.push_back("remove the control bytes from the command in " + filePath);
        return problems;
    }
    if (command.find_first_not_of(kBlanks) == std::string_view::npos) {
        problems.push_back("write your editor command in " + filePath +
                           ": an empty one would run the message file itself");
        return problems;
    }
    if (std::optional<ProgramWord> program = programWord(command)) {
        if (auto problem = programProblem(*program, filePath)) problems.push_back(*problem);
    }
    return problems;
}

}  // namespace zelto
