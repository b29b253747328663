#pragma once
// The command-line parser and the hardware thread count, as the entry uses
// them: Boost on Linux; on Windows, where Debian has no compiled Boost
// libraries for mingw, platform/'s own parser with the same names, texts
// and help table, and the standard library's thread count.

#if defined(_WIN32)
#include <thread>

#include "platform/options_parser.h"

namespace korvi {
namespace po = options_lite;
inline unsigned hardware_thread_count() { return std::thread::hardware_concurrency(); }
}  // namespace korvi
#else
#include <boost/program_options.hpp>
#include <boost/thread/thread.hpp>

namespace korvi {
namespace po = boost::program_options;
inline unsigned hardware_thread_count() { return boost::thread::hardware_concurrency(); }
}  // namespace korvi
#endif
