// The command line, taken as a Unix command takes it. An argument that begins with "-" (a lone
// "-" aside) and comes before a "--" is an option; an option is taken only as the first
// argument, with its own operands after it; "--" ends the options and is dropped. Every other
// command line is a run, whose arguments reach the editor and name the message file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/tagline_commands.h"

namespace zelto {

using Operands = std::vector<std::string_view>;

struct CommandLine;

// One row of the option table: the one place that says which options there are, what they
// take, what the help says of them and what runs them.
struct Option {
    std::string_view name;      // "--check"
    std::string_view alias;     // "-h", or empty
    std::string_view operands;  // as the help shows them ("TEXT..."); empty when it takes none
    std::string_view summary;   // its line in the help
    int (*run)(const CommandLine& line);  // gives the exit status
};

// Every option, in the order the help shows them.
std::span<const Option> commandOptions();

enum class CommandKind { Run, Option, Mistake };

struct CommandLine {
    CommandKind kind = CommandKind::Run;
    const Option* option = nullptr;  // for CommandKind::Option
    Operands operands;               // the option's, "--" dropped
    // For a run: the program's name, then its arguments with "--" dropped, as the run takes
    // them.
    std::vector<const char*> runArguments;
    std::string mistake;  // for CommandKind::Mistake: what is wrong, as standard error says it
    // The body of --collect in the collect program; none in zelto, which hands --collect to
    // that program.
    TaglineCommandBody collectBody = nullptr;
};

CommandLine readCommandLine(int argumentCount, const char* const* arguments);

// Runs the option, or tells the mistake, with signals at their default actions as in any
// command: the exit status (0 done, 1 not done, 2 a mistake on the command line). A write to
// standard output that failed is told and makes the status 1.
int runCommand(const CommandLine& line);

}  // namespace zelto
