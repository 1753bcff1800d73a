#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "screen/terminal_console.h"

namespace zelto {

// The program's own arguments, each as it was given: the words the editor receives.
using ProgramArguments = std::vector<std::string>;

// Runs the editor command on the message file through the command interpreter and waits for
// it to end. The editor receives one word for each of the program's own arguments, each passed
// literally; the 124-character limit counts the command, one blank and the message argument.
// The editor's environment marks it as started by this program.
// The terminal goes to the editor while it runs and comes back to the console after it.
void launchEditor(TerminalConsole& terminal, std::string_view editorCommand,
                  std::string_view messageArgument, const ProgramArguments& arguments);

// Fails with a start-up failure when this program was started inside its own editor (the mark
// the launch sets is in the environment): it then runs nothing and opens no file, and at the
// console its message waits for a key, so that the user reads it before the outer run paints.
void refuseToRunInsideItsOwnEditor();

// The command interpreter: the value of the first environment entry that begins exactly
// "COMSPEC=", else /bin/sh.
std::string interpreterPath();

}  // namespace zelto
