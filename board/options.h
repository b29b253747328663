#pragma once
// Process-wide options. The program entry sets them from its defaults and the
// command line before the first command is read; afterwards they are only
// read (no search thread exists while they are written), so they need no lock.
// They live here, below every library that reads them, although the entry
// owns them.

namespace korvi {

constexpr int kMaxThreads = 128;
constexpr int kNoPlayoutLimit = 2147483647;

inline bool option_ponder = true;               // cleared by --noponder
inline int option_threads = 1;                  // >= 1; the entry sets the hardware count
inline bool option_nets = true;                 // cleared by --nonets
inline int option_playouts = kNoPlayoutLimit;   // 0 also means no limit

}  // namespace korvi
