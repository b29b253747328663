#include "gtp/gtp_reply.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace korvi {

namespace {

// The empty line ends a reply, so the text may hold none: no line end of
// its own at the end, and no empty line inside.
std::string framed_text(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n' && (out.empty() || out.back() == '\n')) continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void reply(char mark, int id, const char* format, va_list args) {
    const std::string text = framed_text(format, args);
    if (id == kNoCommandId) {
        std::printf("%c %s\n\n", mark, text.c_str());
    } else {
        std::printf("%c%d %s\n\n", mark, id, text.c_str());
    }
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
