#include "platform/stdin_lines.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>

namespace korvi {

namespace {

struct InputBuffer {
    std::string bytes;  // read from descriptor 0, not yet handed out
    bool ended = false; // the descriptor reported the end of input or an error
};

InputBuffer& input() {
    static InputBuffer buffer;
    return buffer;
}

// One read of whatever is available; false once the input has ended.
bool fill(InputBuffer& in) {
    if (in.ended) return false;
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(0, chunk, sizeof chunk);
        if (n > 0) {
            in.bytes.append(chunk, static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        in.ended = true;
        return false;
    }
}

}  // namespace

bool stdin_read_line(std::string& line) {
    InputBuffer& in = input();
    std::string::size_type searched = 0;
    for (;;) {
        const std::string::size_type end = in.bytes.find('\n', searched);
        if (end != std::string::npos) {
            line.assign(in.bytes, 0, end);
            in.bytes.erase(0, end + 1);
            return true;
        }
        searched = in.bytes.size();
        if (!fill(in)) {
            if (in.bytes.empty()) return false;
            line.swap(in.bytes);
            in.bytes.clear();
            return true;
        }
    }
}

bool stdin_input_pending() {
    const InputBuffer& in = input();
    if (!in.bytes.empty() || in.ended) return true;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval zero{0, 0};
    const int r = ::select(1, &readable, nullptr, nullptr, &zero);
    // A failing test counts as pending: better to stop pondering than to
    // ponder past a command.
    return r != 0;
}

}  // namespace korvi
