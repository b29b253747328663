#pragma once
// The program entry shared by every build: options, stream set-up, the
// process-wide objects, the game and the command loop. Global, so that each
// build's main() is one line.

// Returns 1 after --help or a command-line error, 0 when the loop ends
// (quit, exit or the end of standard input).
int korvi_main(int argc, char** argv);
