#include "platform/console_input.h"

#include <cstdio>
#include <cstdlib>

namespace korvi {

namespace {

void first_call(StdinProbe& probe, ConsoleCalls& calls) {
    probe.initialised = true;
    uint32_t mode = 0;
    if (!calls.get_console_mode(mode)) {
        probe.is_pipe = true;
        probe.is_file = calls.is_disk_file();
        return;
    }
    probe.is_pipe = false;
    calls.set_console_mode(mode & ~(kConsoleWindowInput | kConsoleMouseInput));
    // Whatever was typed before the first search is stale: start counting afresh.
    calls.flush_console_input();
}

}  // namespace

InputState probe_stdin(StdinProbe& probe, ConsoleCalls& calls) {
    if (!probe.initialised) first_call(probe, calls);
    // A file has no writer to wait for; like a readable descriptor it counts
    // as input, and the command loop sees its end when it gets there.
    if (probe.is_file) return InputState::pending;
    uint32_t count = 0;
    if (!probe.is_pipe) {
        if (!calls.console_input_events(count)) return InputState::gone;
        return count > 1 ? InputState::pending : InputState::none;
    }
    if (!calls.pipe_bytes_available(count)) return InputState::gone;
    return count != 0 ? InputState::pending : InputState::none;
}

bool input_pending_or_exit(StdinProbe& probe, ConsoleCalls& calls) {
    const InputState state = probe_stdin(probe, calls);
    if (state == InputState::gone) {
        // The same stream and text as the engine's log; platform/ sits below it.
        std::fputs("Nothing at other end - exiting\n", stderr);
        std::exit(1);
    }
    return state == InputState::pending;
}

}  // namespace korvi
