// The OpenCL tests' main. Their numeric reference, the processor pass, gets
// its matrix library started as korvi_cpu starts it (one thread, the core
// the program chooses); then the OpenCL back end prepares the process as the
// program does.

#include <gtest/gtest.h>

#include "network/blas/blas_library.h"
#include "network/network.h"

int main(int argc, char** argv) {
    korvi::blas_library_start(argv);
    korvi::network_process_start(argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
