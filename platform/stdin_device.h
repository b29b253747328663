#pragma once
// Descriptor 0 itself, under platform/stdin_lines' buffer: the calls
// that differ between Linux (platform/stdin_device.cpp) and Windows
// (platform/win32/stdin_device.cpp). GTP thread only.

#include <string>

namespace korvi {

// Appends one read of what is available (at least one byte; a console gives
// one typed line). False at the end of input or on a read error.
bool stdin_device_read(std::string& bytes);

// True when descriptor 0 has input waiting or its end; never consumes any.
// Linux: a zero-timeout select, which also counts a failing call as input.
// Windows: platform/console_input's test, which ends the program when the
// other end is gone.
bool stdin_device_pending();

// Called once at start, before any input is read. Commands are read through
// platform/stdin_lines, never through the C stream; Linux unbuffers that
// stream all the same, so that no buffer there can hold bytes back from the
// pending-input test. Windows' test looks at the console or pipe itself, so
// the stream keeps its buffer there.
void stdin_device_prepare();

}  // namespace korvi
