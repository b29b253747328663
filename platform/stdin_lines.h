#pragma once
// Standard input as command lines, through one buffer that the line reader
// and the pending-input test share. Pondering asks whether a command is
// waiting while the command loop owns the reading: with separate readers
// (an iostream or stdio buffer next to a descriptor test) a line already read
// ahead into a buffer would be invisible to the test and pondering would run
// on past a waiting command.
//
// GTP thread only: neither function is safe to call from two threads.

#include <string>

namespace korvi {

// The next line without its line end; a last line without one is returned
// as it is. False at the end of input (or a read error), with nothing left.
bool stdin_read_line(std::string& line);

// True when a byte is waiting in the buffer, when descriptor 0 is readable
// (a line, part of one, or the end of input) or when the test itself fails.
// Never blocks and never consumes input.
bool stdin_input_pending();

}  // namespace korvi
