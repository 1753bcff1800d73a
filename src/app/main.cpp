/*
 * Hands the arguments to runZelto and returns its exit status.
 */
#include "app/run_control.h"

int main(int argc, char** argv) {
    return zelto::runZelto(argc, argv);
}
