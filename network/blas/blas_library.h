#pragma once
// OpenBLAS, loaded at run time rather than linked, so that the program
// decides how the library starts (it fixes both settings below when it
// starts, and a linked library starts before main):
//  - with OPENBLAS_NUM_THREADS=1, so it does not start a pool of threads the
//    engine never uses: every search thread runs its own products on one
//    BLAS thread;
//  - on the core that blas_core.h chooses, when the library's own pick uses
//    less of the processor: the program then starts itself again, once,
//    with OPENBLAS_CORETYPE set.
// Once the library is up the environment is as the user left it, so a child
// process sees neither variable unless the user set it.

#include <cblas.h>

#include <string>

namespace korvi {

struct BlasLibrary {
    decltype(&cblas_sgemm) sgemm = nullptr;
    std::string core;  // in use, as the library reports it
    std::string line;  // the start-up line, "BLAS Core: " and the core, without a line end
};

// Call first thing in main, while the process has no other thread, with the
// argument vector main received: loads the library and, when a better core
// is chosen, replaces the process by a new start of the same program with the
// same arguments and open files (nothing has been read or written yet).
void blas_library_start(char** argv);

// The same, pretending that the library picked library_core when started
// without OPENBLAS_CORETYPE: lets a test drive the restart on any machine.
void blas_library_start_pretending(char** argv, const char* library_core);

// The loaded library. The first call loads it when blas_library_start did
// not; it then only reports a better core, without starting again.
// A failure to load ends the program with a message.
const BlasLibrary& blas_library();

}  // namespace korvi
