// The Windows form of platform/stdin_device: _read on descriptor 0, and the
// console or pipe test of platform/console_input on the Win32 calls.

#include "platform/stdin_device.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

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

}  // namespace

bool stdin_device_read(std::string& bytes) {
    // Binary mode: in text mode the C runtime takes byte 26 from a pipe or a
    // file for the end of input, so one stray byte would end the program.
    // The CR of a CR LF stays in the line; the GTP line clean-up drops it.
    static const bool binary = ::_setmode(0, _O_BINARY) != -1;
    (void)binary;
    char chunk[4096];
    for (;;) {
        const int n = ::_read(0, chunk, sizeof chunk);
        if (n > 0) {
            bytes.append(chunk, static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

bool stdin_device_pending() {
    // Set on the first call, never reset (the handle does not change).
    static StdinProbe probe;
    static Win32Console console;
    return input_pending_or_exit(probe, console);
}

void stdin_device_prepare() {}

}  // namespace korvi
