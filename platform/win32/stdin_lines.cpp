// The Windows form of platform/stdin_lines: the same shared line buffer over
// descriptor 0, with the console or pipe test of platform/console_input in
// place of select.

#include "platform/stdin_lines.h"

#include <io.h>
#include <windows.h>

#include <cerrno>

#include "platform/console_input.h"

namespace korvi {

static_assert(kConsoleWindowInput == ENABLE_WINDOW_INPUT);
static_assert(kConsoleMouseInput == ENABLE_MOUSE_INPUT);

namespace {

struct Win32Console final : ConsoleCalls {
    HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);

    bool get_console_mode(uint32_t& mode) override {
        DWORD m = 0;
        if (!GetConsoleMode(handle, &m)) return false;
        mode = m;
        return true;
    }
    void set_console_mode(uint32_t mode) override { SetConsoleMode(handle, mode); }
    void flush_console_input() override { FlushConsoleInputBuffer(handle); }
    bool console_input_events(uint32_t& events) override {
        DWORD n = 0;
        if (!GetNumberOfConsoleInputEvents(handle, &n)) return false;
        events = n;
        return true;
    }
    bool pipe_bytes_available(uint32_t& bytes) override {
        DWORD n = 0;
        if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &n, nullptr)) return false;
        bytes = n;
        return true;
    }
    bool is_disk_file() override { return GetFileType(handle) == FILE_TYPE_DISK; }
};

struct InputBuffer {
    std::string bytes;   // read from descriptor 0, not yet handed out
    bool ended = false;  // the end of input or a read error was seen
};

InputBuffer& input() {
    static InputBuffer buffer;
    return buffer;
}

// One read of what is available (a pipe returns what is waiting, a console
// one typed line); false once the input has ended.
bool fill(InputBuffer& in) {
    if (in.ended) return false;
    char chunk[4096];
    for (;;) {
        const int n = _read(0, chunk, sizeof chunk);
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
    // Bytes read ahead are invisible to the console and the pipe: test them first.
    if (!in.bytes.empty() || in.ended) return true;
    static StdinProbe probe;
    static Win32Console console;
    return input_pending_or_exit(probe, console);
}

}  // namespace korvi
