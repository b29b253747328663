#pragma once
// The one game the program plays: the current position, the history of
// positions since the start (or the last anchor) and both clocks.
// history[i] is the position after move i; in steady state
// history[move_number] equals the current position and later entries are a
// redo tail.

#include <vector>

#include "board/clock.h"
#include "board/position.h"

namespace korvi {

struct Game : Position {
    std::vector<Position> history;
    Clock clock;
};

// Empty history, the current position left for init_game; the clock gets its
// defaults (ten minutes absolute, 25 stones, 72 moves expected) and both
// start stamps are taken now.
void game_construct(Game& game);

}  // namespace korvi
