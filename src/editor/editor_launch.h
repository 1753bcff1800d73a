#pragma once

#include <string_view>

namespace zelto {

// Runs the editor command on the message file through the command interpreter and waits for
// it to end. The message argument is the one the user typed, letter case as typed: its words
// reach the editor so.
void launchEditor(std::string_view editorCommand, std::string_view typedArgument);

}  // namespace zelto
