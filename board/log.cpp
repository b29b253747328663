/*
 * Formats printf-style diagnostics straight onto standard error.
 */
#include "board/log.h"

#include <cstdarg>
#include <cstdio>

namespace korvi {

int log_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Held in a local because va_end must run before returning.
    const int written = std::vfprintf(stderr, format, args);
    va_end(args);
    return written;
}

}  // namespace korvi
