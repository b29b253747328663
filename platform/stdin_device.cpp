#include "platform/stdin_device.h"

#include <poll.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace korvi {

bool stdin_device_read(std::string& bytes) {
    char chunk[4096];
    for (;;) {
        const ssize_t n = ::read(0, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A descriptor left non-blocking by whoever started us: wait
            // for data rather than take "nothing yet" for the end.
            pollfd wait{0, POLLIN, 0};
            ::poll(&wait, 1, -1);
            continue;
        }
        return false;
    }
}

bool stdin_device_pending() {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(0, &readable);
    timeval zero{0, 0};
    const int r = ::select(1, &readable, nullptr, nullptr, &zero);
    // A failing test counts as pending: better to stop pondering than to
    // ponder past a command.
    return r != 0;
}

void stdin_device_prepare() { std::setbuf(stdin, nullptr); }

}  // namespace korvi
