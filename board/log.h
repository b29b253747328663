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

}  // namespace korvi
