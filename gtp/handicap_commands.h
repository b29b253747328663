#pragma once
// The handicap commands: fixed_handicap, place_free_handicap,
// set_free_handicap. All three need an empty board; the first two answer with
// the list of occupied points, set_free_handicap (whose controller named the
// points) with an empty success. A refused command changes nothing. The
// placements themselves are the game's (board/game.h); these parse and reply.

namespace korvi {

struct GtpCall;

// Failure texts.
inline constexpr const char* kBoardNotEmpty = "board not empty";
inline constexpr const char* kBadHandicapCount = "Not a valid number of handicap stones";

// fixed_handicap N: N (2..9, as the size allows) stones on the star points.
void gtp_fixed_handicap(GtpCall& call);
// place_free_handicap N, 2 <= N <= size * size / 2: star points first, then a
// grid of free points, then searched moves; exactly N stones, white to move,
// the handicap stones become the start of the history.
void gtp_place_free_handicap(GtpCall& call);
// set_free_handicap V1 V2 ...: black stones on the given points, each on the
// board, empty, named once and not filling the last liberty of its string; the
// list is checked whole before any stone is placed. The stones become the
// start of the history (white to move, handicap = their count).
void gtp_set_free_handicap(GtpCall& call);

}  // namespace korvi
