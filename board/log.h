#pragma once
// Diagnostics on standard error. GTP replies never go through here: they
// have their own path to standard output.

#include <cstdio>  // __MINGW_PRINTF_FORMAT on the Windows build

namespace korvi {

#if defined(__MINGW32__)
#define KORVI_PRINTF_FORMAT(f, a) __attribute__((format(__MINGW_PRINTF_FORMAT, f, a)))
#else
#define KORVI_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

// vfprintf to stderr; returns what the formatter returns.
int log_printf(const char* format, ...) KORVI_PRINTF_FORMAT(1, 2);

// Progress texts of the search go here and are dropped on purpose: nothing
// is printed, stored or counted. Kept as a hook so the callers stay as they
// are if the texts are ever wanted.
void status_sink(const char* format, ...) KORVI_PRINTF_FORMAT(1, 2);

}  // namespace korvi
