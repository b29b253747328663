/*
 * Forwards the command line to korvi_main, whose result becomes the exit status.
 */
#include "gtp/entry.h"

int main(int argc, char** argv) { return korvi_main(argc, argv); }
