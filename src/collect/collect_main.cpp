// The collect program, installed under lib/zelto/: `zelto --collect` hands its command line to
// it, so that the mail library is loaded by this program only, never by a run or another command.
#include "app/run_control.h"
#include "collect/collect_command.h"

int main(int argc, char** argv) {
    return zelto::runZelto(argc, argv, zelto::collectCommand);
}
