#pragma once
// The Windows build's test for input waiting on standard input, written
// against the few console and pipe calls it makes so that tests can run it
// on a fake console or pipe. platform/win32/ binds it to the Win32 calls.
//
// A console counts as having input once more than one input event is queued
// (a key press and its release are two events), so a lone key-down does not
// yet stop pondering. A pipe has input when any byte is waiting.

#include <cstdint>

namespace korvi {

// Console mode bits the test clears, so window and mouse events never queue
// up and count as input (ENABLE_WINDOW_INPUT, ENABLE_MOUSE_INPUT).
constexpr uint32_t kConsoleWindowInput = 0x8;
constexpr uint32_t kConsoleMouseInput = 0x10;

// The calls, on the standard input handle. Each query returns false when
// the call fails.
struct ConsoleCalls {
    virtual ~ConsoleCalls() = default;
    virtual bool get_console_mode(uint32_t& mode) = 0;            // GetConsoleMode
    virtual void set_console_mode(uint32_t mode) = 0;             // SetConsoleMode
    virtual void flush_console_input() = 0;                       // FlushConsoleInputBuffer
    virtual bool console_input_events(uint32_t& events) = 0;      // GetNumberOfConsoleInputEvents
    virtual bool pipe_bytes_available(uint32_t& bytes) = 0;       // PeekNamedPipe
    // A regular file (input redirected from disk): it can always be read.
    virtual bool is_disk_file() = 0;
};

// What the first call learns about standard input; never reset.
struct StdinProbe {
    bool initialised = false;
    bool is_pipe = false;  // not a console (a pipe, or a redirected file)
    bool is_file = false;  // a regular file
};

enum class InputState { none, pending, gone };

// The first call classifies the handle and, for a console, clears the
// window and mouse bits of its mode and discards the events queued so far.
// `gone` when the query fails: the pipe's writer has closed it, or the
// handle is neither a console, a pipe nor a file. Never consumes input.
InputState probe_stdin(StdinProbe& probe, ConsoleCalls& calls);

// probe_stdin for pondering: true when input is pending; when the other end
// is gone, prints "Nothing at other end - exiting" on standard error and
// ends the process with status 1 (exit handlers run).
bool input_pending_or_exit(StdinProbe& probe, ConsoleCalls& calls);

}  // namespace korvi
