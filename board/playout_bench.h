#pragma once
// The hidden bench command's body: the speed of the playout policy alone.

namespace korvi {

struct Game;

// Plays 100,000 random games with the playout policy directly on the live
// game (the first continues from its current position), clearing the board
// after each, and reports games per second, the mean game length and the
// mean score on standard error. Leaves an empty board of the same size and
// komi, history and clocks reset as by game_clear. Adds nothing to the
// ownership statistics.
void playout_bench_run(Game& game);

}  // namespace korvi
