// korvi_blas_probe [pretended core | -]: starts the matrix library as the
// program does (pretending, when a core is given, that the library picked it
// on its own) and prints what a test needs to see from outside: the start-up
// line, the core in use, the library's variables as a child process would
// inherit them, the thread count, and one small product on the core in use.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "network/blas/blas_library.h"
#include "tests/task_count.h"

namespace {

void print_variable(const char* name) {
    const char* value = std::getenv(name);
    std::printf("%s=%s\n", name, value ? value : "(unset)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "-") != 0)
        korvi::blas_library_start_pretending(argv, argv[1]);
    else
        korvi::blas_library_start(argv);
    const korvi::BlasLibrary& blas = korvi::blas_library();
    std::printf("line=%s\ncore=%s\n", blas.line.c_str(), blas.core.c_str());
    print_variable("OPENBLAS_CORETYPE");
    print_variable("OPENBLAS_NUM_THREADS");
    print_variable("KORVI_BLAS_RESTART");
    std::printf("threads=%d\n", korvi::test::thread_count("self"));
    // [1 2; 3 4] x [5 6; 7 8] = [19 22; 43 50]
    const float a[] = {1, 2, 3, 4}, b[] = {5, 6, 7, 8};
    float c[4] = {};
    blas.sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 2, 2, 2, 1.0f, a, 2, b, 2, 0.0f, c, 2);
    std::printf("product=%g %g %g %g\n", c[0], c[1], c[2], c[3]);
    return 0;
}
