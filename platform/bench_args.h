#pragma once
// Command-line numbers of the benchmark programs. A bench that read "abc"
// as 0 or "--help" as a board size would measure something nobody asked
// for; these accept a whole number in range and nothing else, so the
// program can refuse the rest with its usage line.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace korvi {

inline bool bench_help_arg(const char* text) {
    return std::strcmp(text, "--help") == 0 || std::strcmp(text, "-h") == 0;
}

// A decimal integer in [low, high], nothing before or after it.
inline bool bench_int_arg(const char* text, long low, long high, int& out) {
    if (*text == '\0' || *text == ' ' || *text == '\t') return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

// A finite decimal number in (low, high].
inline bool bench_seconds_arg(const char* text, double low, double high, double& out) {
    if (*text == '\0' || *text == ' ' || *text == '\t') return false;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value) || value <= low || value > high) return false;
    out = value;
    return true;
}

// "PROGRAM: bad WHAT 'TEXT'" and the usage on standard error; returns the
// status to exit with.
inline int bench_refuse(const char* program, const char* what, const char* text, const char* usage) {
    std::fprintf(stderr, "%s: bad %s '%s'\n%s", program, what, text, usage);
    return 1;
}

// "[SECONDS > 0 [THREADS 1..256...]]", as the network benches take them:
// returns -1 to go on, or the status to exit with (0 after printing the
// usage for --help). `seconds` keeps its default when not given.
inline int bench_seconds_and_threads(int argc, char** argv, const char* usage, double& seconds,
                                     std::vector<int>& counts) {
    if (argc > 1 && bench_help_arg(argv[1])) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc > 1 && !bench_seconds_arg(argv[1], 0.0, 3600.0, seconds))
        return bench_refuse(argv[0], "seconds", argv[1], usage);
    for (int i = 2; i < argc; ++i) {
        int threads = 0;
        if (!bench_int_arg(argv[i], 1, 256, threads)) return bench_refuse(argv[0], "thread count", argv[i], usage);
        counts.push_back(threads);
    }
    return -1;
}

}  // namespace korvi
