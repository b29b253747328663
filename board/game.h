#pragma once
// The one game the program plays: the current position, the history of
// positions since the start (or the last anchor) and both clocks.
// history[i] is the position after move i; in steady state
// history[move_number] equals the current position and later entries are a
// redo tail. Undo and redo move move_number and copy an entry back; a move
// played after an undo replaces the redo tail.
//
// Only game_play_text checks outside input; the other operations take a
// colour 0 or 1 and an empty interior vertex (or -1 pass, -2 resign) from
// their callers. None of them tests ko or suicide: a suicide is played and
// its string removed.

#include <functional>
#include <string>
#include <vector>

#include "board/clock.h"
#include "board/position.h"

namespace korvi {

struct Game : Position {
    std::vector<Position> history;
    Clock clock;
};

constexpr float kDefaultKomi = 7.5f;

// Empty history, the current position left for init_game; the clock gets its
// defaults (ten minutes absolute, 25 stones, 72 moves expected) and both
// start stamps are taken now.
void game_construct(Game& game);
// An empty board of size N (2..25) with komi 7.5, the history reset to it,
// both clocks reset and moves_expected = N * N / 5.
void init_game(Game& game, int size);
// Empties the board at its size; komi and moves_expected are kept, the
// history and both clocks reset.
void game_clear(Game& game);
// Plays colour at vertex (-1 pass, -2 resign: a pass whose last_move stays
// -2) and drops the redo tail.
void game_play(Game& game, int colour, int vertex);
// game_play for the side to move.
void game_play_current(Game& game, int vertex);
// Shrinks the history to n entries or grows it with all-zero positions.
void game_history_resize(Game& game, size_t n);
// Redo: false at the end of the history.
bool game_step_forward(Game& game);
// Undo: false at move 0. The history stays, so a redo can follow.
bool game_step_back(Game& game);
// The current position becomes the start (move 0, the only history entry);
// its hash histories stay, so superko still sees what came before.
void game_anchor_history(Game& game);
// Plays a move given as text: colour "b", "black", "w" or "white"; vertex a
// column letter a-z without i and a row 1..N (trailing characters ignored)
// naming an empty point of the board. Anything else returns false and leaves
// the game as it was. Never throws on any text.
bool game_play_text(Game& game, const std::string& colour, const std::string& vertex);
// Places n (2..9) fixed handicap stones on the star points the board size
// allows, white to move, history anchored, handicap = n. Returns false and
// changes nothing when the count does not fit the board or a target point is
// not empty.
bool game_place_handicap(Game& game, int n);

// No stone on the board: what every handicap placement starts from.
bool game_board_empty(const Game& game);

// The point for one more free handicap stone, chosen on the game as it
// stands (black stones only): in the program a search for black.
using HandicapStoneChooser = std::function<int(Game&)>;

// Places exactly n free handicap stones, 2 <= n <= size * size / 2, on an
// empty board: the star points, when the board takes that many; then a grid
// of points whose whole 3x3 neighbourhood is free, coarse to fine; then
// `choose` for whatever is still missing (a pass, a resignation or an
// occupied point takes the first empty point instead, so the count comes out
// exact). White to move, history anchored, handicap = n. False and nothing
// changed for another count or a board with stones; an exception from
// `choose` leaves the game unchanged too.
bool game_place_free_handicap(Game& game, int n, const HandicapStoneChooser& choose);

// Black stones on the given vertices (game_play_text's form) of an empty
// board, each on the board, empty, named once and not filling the last
// liberty of its own string. The list is checked whole on a copy: any bad
// vertex, or stones already on the board, returns false and changes nothing.
// The stones become the start of the history (white to move, handicap =
// their count); an empty list changes nothing.
bool game_set_free_handicap(Game& game, const std::vector<std::string>& vertices);

}  // namespace korvi
