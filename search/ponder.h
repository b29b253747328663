#pragma once
// Pondering: searching the game's position on the opponent's time, from the
// reply to genmove or time_left until the next command arrives. The tree is
// thrown away afterwards; what carries over is the transposition table that
// the simulations fill.

#include <chrono>
#include <functional>

namespace korvi {

struct TreeSearch;

// Simulates from the search's root on this thread and option_threads - 1
// workers until `stop` returns true; `stop` is asked on this thread after
// every simulation of its own, so at least one runs. Then joins the workers
// and prints the root statistics and the visit and node counts on standard
// error. No budget, playout limit, clock charge or early exit; the game and
// its clock are left as they were. The search's root must be fresh.
void ponder_until(TreeSearch& search, const std::function<bool()>& stop);

// How long pondering waits for a command before it starts.
constexpr std::chrono::milliseconds kPonderSettle{20};

// ponder_until with the standard input test: ends as soon as a line, part
// of one or the end of input is waiting (stdin_input_pending). A command
// that arrives within kPonderSettle of the call means no pondering at all
// (nothing is printed then).
void ponder_until_input(TreeSearch& search);

}  // namespace korvi
