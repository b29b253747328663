#include "gtp/gtp_reply.h"

#include <cstdarg>
#include <cstdio>

namespace korvi {

namespace {

void reply(char mark, int id, const char* format, va_list args) {
    if (id == kNoCommandId) {
        std::printf("%c ", mark);
    } else {
        std::printf("%c%d ", mark, id);
    }
    std::vprintf(format, args);
    std::printf("\n\n");
    std::fflush(stdout);
}

}  // namespace

void gtp_reply_ok(int id, const char* format, ...) {
    va_list args;
    va_start(args, format);
    reply('=', id, format, args);
    va_end(args);
}

void gtp_reply_fail(int id, const char* format, ...) {
    va_list args;
    va_start(args, format);
    reply('?', id, format, args);
    va_end(args);
}

}  // namespace korvi
