// `zelto --init`: sets a new user up. It makes the data folder that a run would choose and
// copies the installed example data files into it, each only when the folder holds no file of
// that name (letter case ignored), so nothing of the user's is ever replaced; then it prints
// the `--check` report.
#pragma once

#include <string>

namespace zelto {

// Prints what was made and what was kept, then the check; the exit status: 1 when the folder
// or a file could not be made, else the check's.
int initDataFolder();

// Where the example data files are: `share/zelto/examples` below the prefix that this program
// is installed under (the folder above its bin/, so an install anywhere, or a package unpacked
// anywhere, finds its own); for the program of a build tree, the sources' example folder; else
// where the build was configured to install them.
std::string examplesFolder();

}  // namespace zelto
