// The run: one fixed sequence from entry to end, over the run's state (app/run.h), and the
// closing steps that every ending goes through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/tagline_commands.h"
#include "base/text.h"
#include "base/text_form.h"
#include "editor/editor_launch.h"

namespace zelto {

// Chooses the text form from ZELTO_TEXT; nothing when ZELTO_TEXT holds a value that names no
// form.
std::optional<TextFormChoice> chooseHostTextForm();

// What a command (not a run) says on standard error when memory runs out, before it ends with
// status 1.
inline constexpr std::string_view kCommandOutOfMemory = "zelto: Out of memory\n";

// The program's arguments joined with one blank between them.
std::string commandTail(int argumentCount, const char* const* arguments);
// Leading blanks dropped, cut at the first CR or NUL, a-z upper-cased: what the command line's
// limit counts and what tells an empty command line. The message file itself is the last
// argument, as the host names it.
Text formMessageArgument(std::string_view tail);

// The process entry: a command line that names an option runs that command (see
// command_line.h) and gives its status; any other is a run. However the run ends (its sequence
// done, endRun, a failure), it closes every open file, reports a failure, shows the key prompt
// after one at the console, restores the console and the terminal's modes, and returns the exit
// status: always 0, since clients take any other status for a failed edit. The collect program
// gives the body of `--collect`; without one (in zelto), `--collect` hands its files to that
// program.
int runZelto(int argumentCount, const char* const* arguments,
             TaglineCommandBody collectBody = nullptr);

}  // namespace zelto
