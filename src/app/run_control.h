// The run: one fixed sequence from entry to end, over the run's state (app/run.h), and the
// closing steps that every ending goes through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "base/text_form.h"
#include "editor/editor_launch.h"

namespace zelto {

// Chooses the text form from ZELTO_TEXT; nothing when ZELTO_TEXT holds a value that names no
// form.
std::optional<TextFormChoice> chooseHostTextForm();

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
// status: always 0, since clients take any other status for a failed edit.
int runZelto(int argumentCount, const char* const* arguments);

}  // namespace zelto
