// `zelto --check`: tells a new user what a run would use (the data folder and why, each data
// file, the editor command, the interpreter, the text form, the tagline count) and what keeps a
// run from starting. It opens files only to read them, writes only to standard output and
// leaves the terminal alone.
#pragma once

namespace zelto {

// Prints the report; the exit status: 0 when a run could start, 1 when it could not.
int checkRun();

}  // namespace zelto
