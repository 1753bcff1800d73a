// What `zelto --help` and `zelto --version` print. The help is short, as help texts are: the
// manual page holds the rest.
#pragma once

#include <string>

namespace zelto {

// The usage lines, one line for each option of the option table, the data folder and where to
// read more: at most 24 lines of at most 80 columns.
std::string helpText();
// The program's name and version, the copyright line and the licence, as GNU tools print them.
std::string versionText();

// Print them on standard output: the exit status.
int helpCommand();
int versionCommand();

}  // namespace zelto
