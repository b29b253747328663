#include "network/blas/blas_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "network/blas/blas_core.h"

namespace korvi {

namespace {

// Debian's name for OpenBLAS, whichever threading variant is installed.
constexpr const char* kLibraryName = "libopenblas.so.0";
constexpr const char* kCoreVariable = "OPENBLAS_CORETYPE";
constexpr const char* kThreadsVariable = "OPENBLAS_NUM_THREADS";
// Present only across the one restart: "<chosen core>,<core the library
// picked>". Not a setting: the program removes it before anything reads the
// environment.
constexpr const char* kRestartVariable = "KORVI_BLAS_RESTART";

// Set by blas_library_start before the first load; read only by it.
char** g_argv = nullptr;
const char* g_pretended_core = nullptr;

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "Cannot use the matrix library %s: %s\n", kLibraryName, what.c_str());
    std::exit(1);
}

void* open_library() {
    // Whatever thread count the user asked of the library, the engine sets it
    // to one below; only the pool started with the library would differ.
    const std::optional<std::string> threads = environment(kThreadsVariable);
    setenv(kThreadsVariable, "1", 1);
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    restore(kThreadsVariable, threads);
    if (handle == nullptr) fail(dlerror());
    return handle;
}

template <typename Function>
Function library_function(void* handle, const char* name) {
    void* address = dlsym(handle, name);
    if (address == nullptr) fail(std::string("no ") + name);
    return reinterpret_cast<Function>(address);
}

BlasLibrary load() {
    // 1. A restart marker that matches the core variable means this is the
    // new start: the variable is the program's, not the user's.
    const std::optional<std::string> marker = environment(kRestartVariable);
    const std::optional<std::string> core_variable = environment(kCoreVariable);
    unsetenv(kRestartVariable);
    std::string chosen, picked;
    if (marker && core_variable) {
        const size_t comma = marker->find(',');
        if (comma != std::string::npos && marker->compare(0, comma, *core_variable) == 0) {
            chosen = *core_variable;
            picked = marker->substr(comma + 1);
        }
    }
    const bool restarted = !chosen.empty();

    // 2. Start the library on one thread, then give the user's environment back.
    void* handle = open_library();
    if (restarted) unsetenv(kCoreVariable);
    BlasLibrary blas;
    blas.sgemm = library_function<decltype(&cblas_sgemm)>(handle, "cblas_sgemm");
    library_function<void (*)(int)>(handle, "openblas_set_num_threads")(1);
    blas.core = library_function<char* (*)()>(handle, "openblas_get_corename")();
    blas.line = "BLAS Core: " + blas.core;

    const ProcessorFeatures features = processor_features();
    if (restarted) {
        const BlasCoreChoice choice = choose_blas_core(features, nullptr, picked);
        if (blas.core == chosen)
            blas.line += " (chosen by the program for this processor's " + choice.reason +
                         "; the library picked " + picked + ")";
        else
            blas.line += " (the program chose " + chosen + ", which the library did not take)";
        return blas;
    }
    if (core_variable) {
        blas.line += std::string(" (") + kCoreVariable + "=" + *core_variable + ", kept)";
        return blas;
    }

    // 3. A better core: start again, once, with the library's variable set.
    const std::string library_core = g_pretended_core ? g_pretended_core : blas.core;
    const BlasCoreChoice choice = choose_blas_core(features, nullptr, library_core);
    if (choice.core.empty()) return blas;
    const std::string wanted = " (the program would choose " + choice.core + " for this processor's " +
                               choice.reason + ", but ";
    if (marker || g_argv == nullptr) {
        blas.line += wanted + (marker ? "it has started again once already)" : "the library was loaded late)");
        return blas;
    }
    setenv(kCoreVariable, choice.core.c_str(), 1);
    setenv(kRestartVariable, (choice.core + "," + library_core).c_str(), 1);
    std::fflush(nullptr);
    execv("/proc/self/exe", g_argv);
    const int error = errno;
    unsetenv(kRestartVariable);
    unsetenv(kCoreVariable);
    blas.line += wanted + "could not start again: " + std::strerror(error) + ")";
    return blas;
}

}  // namespace

const BlasLibrary& blas_library() {
    static const BlasLibrary blas = load();
    return blas;
}

void blas_library_start(char** argv) {
    g_argv = argv;
    blas_library();
}

void blas_library_start_pretending(char** argv, const char* library_core) {
    g_pretended_core = library_core;
    blas_library_start(argv);
}

}  // namespace korvi
