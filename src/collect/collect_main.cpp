// The collect program, installed under lib/zelto/: `zelto --collect` hands its files to it, so
// that the mail library is loaded by this program only, never by a run or another command. It
// reads its command line as zelto does, with the body of `--collect` in hand.
#include "app/run_control.h"
#include "app/tagline_commands.h"
#include "collect/collect_command.h"

int main(int argc, char** argv) {
    return zelto::runZelto(argc, argv, zelto::collectCommand);
}
