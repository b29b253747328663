#include "board/playout_policy.h"

#include <cstdint>

#include "board/ladder.h"
#include "board/placement.h"

namespace korvi {

namespace {

// Indexed by a liberty count capped at 8 (8 also when no such string
// touches the point): own strings in atari make a move urgent (saving
// them), opponent strings in atari or with two liberties even more so.
constexpr uint32_t kOwnLibertyFactor[9] = {1, 4, 1, 1, 1, 1, 1, 1, 1};
constexpr uint32_t kOppLibertyFactor[9] = {1, 14, 12, 1, 1, 1, 1, 1, 1};
constexpr uint32_t kFarMoveFactor = 20;
constexpr uint32_t kTacticalThreshold = 255;
constexpr int kRandomBudgetDivisor = 64;
constexpr int kSelfAtariShift = 6;  // self-atari weight divided by 64
// The largest self-atari the random phase plays (throw-ins, nakade).
constexpr int kMaxSacrificeStones = 5;
// Colour-field shifts of S, E, W, N in the 3x3 code (board/pattern3x3.h);
// their atari flags are bits 16 to 19 in the same order.
constexpr int kNeighbourShift[4] = {2, 6, 8, 12};

// The first empty orthogonal neighbour of the string through `stone` other
// than `other`, walking its stones from `stone`; -1 when there is none.
int string_liberty(const Board& b, int stone, int other = -1) {
    int s = stone;
    do {
        for (int d = 0; d < 4; ++d) {
            const int n = s + b.dir4[d];
            if (b.square[n] == kEmpty && n != other) return n;
        }
        s = b.next_stone[s];
    } while (s != stone);
    return -1;
}

// Stones of the string `c` would make at v: v and its own neighbour strings.
int self_atari_stones(const Board& b, int v, int c) {
    int roots[4];
    int count = 0;
    int stones = 1;
    for (int d = 0; d < 4; ++d) {
        const int n = v + b.dir4[d];
        if (b.square[n] != c) continue;
        const int root = b.string_id[n];
        bool known = false;
        for (int k = 0; k < count; ++k) known |= roots[k] == root;
        if (known) continue;
        roots[count++] = root;
        stones += b.string_stones[root];
    }
    return stones;
}

// Most points have two empty neighbours; only the rest need the full test.
inline bool quick_self_atari(const Board& b, int v, int c) {
    return empty_neighbours(b, v) < 2 && playout_self_atari(b, v, c);
}

// Can a ladder catch `c` extending at v (not a self-atari)? The reader
// copies the board, so its first answers are given here without it: the
// extension escapes unless it keeps exactly two liberties, captures nothing,
// puts no attacker string in atari and leaves a liberty that is not wide
// open.
bool extension_may_be_laddered(const Board& b, int v, int c) {
    if (empty_neighbours(b, v) >= 3) return false;
    int found[2] = {-1, -1};
    int count = 0;
    auto add = [&](int l) {
        if (l == v || l == found[0] || l == found[1]) return true;
        if (count == 2) return false;  // a third liberty
        found[count++] = l;
        return true;
    };
    for (int d = 0; d < 4; ++d) {
        const int n = v + b.dir4[d];
        const int sq = b.square[n];
        if (sq == kEmpty) {
            add(n);
        } else if (sq == 1 - c && liberties_at(b, n) <= 2) {
            return false;  // captures, or v takes the attacker's last but one
        }
    }
    for (int d = 0; d < 4; ++d) {
        const int n = v + b.dir4[d];
        if (b.square[n] != c || liberties_at(b, n) < 2) continue;
        if (liberties_at(b, n) > 3) return false;
        int s = n;
        do {
            for (int e = 0; e < 4; ++e) {
                const int l = s + b.dir4[e];
                if (b.square[l] == kEmpty && !add(l)) return false;
            }
            s = b.next_stone[s];
        } while (s != n);
    }
    if (count != 2) return false;
    // Empty neighbours of each liberty once v is filled; three on both sides
    // and no atari holds the string.
    int open[2];
    for (int k = 0; k < 2; ++k) {
        open[k] = empty_neighbours(b, found[k]);
        for (int d = 0; d < 4; ++d) open[k] -= found[k] + b.dir4[d] == v;
    }
    return open[0] < 3 || open[1] < 3;
}

inline void append_candidate(PlayoutPosition& pos, int& count, int v) {
    if (count < kPlayoutScratch) pos.candidates[count++] = v;
}

inline bool is_near(const Board& b, int last, int p) {
    for (int d = 0; d < 8; ++d)
        if (p == last + b.dir8[d]) return true;
    return false;
}

// The tactical phase: candidates, weights, then one draw. Returns the
// chosen vertex, or -1 when the random phase must decide.
int tactical_move(PlayoutPosition& pos, Taus88Rng& rng, const uint16_t* table) {
    const int count = playout_tactical_candidates(pos);

    // Nothing but the ko point: no draw.
    bool any = false;
    for (int i = 0; i < count; ++i) any |= pos.candidates[i] != pos.ko_vertex;
    if (!any) return -1;

    uint32_t total = 0;
    const int entries = playout_tactical_roulette(pos, count, table, total);

    // The draw is made even for an empty roulette.
    const uint32_t r = random_next(rng);
    if (entries == 0) return -1;
    const uint32_t pick = static_cast<uint32_t>((static_cast<uint64_t>(total) * r) >> 32);
    for (int i = 0; i < entries; ++i)
        if (static_cast<uint32_t>(pos.roulette[i].cumulative_weight) > pick)
            return pos.roulette[i].vertex;
    return pos.roulette[entries - 1].vertex;
}

enum WalkVerdict { kRefused, kPlain, kSmallSelfAtari };

// The one liberty the string made by `colour` at v would keep (v is a
// self-atari that captures nothing), -1 when it would keep none.
int self_atari_liberty(const Board& b, int v, int colour) {
    for (int d = 0; d < 4; ++d) {
        const int n = v + b.dir4[d];
        if (b.square[n] == kEmpty) return n;
    }
    for (int d = 0; d < 4; ++d) {
        const int n = v + b.dir4[d];
        if (b.square[n] != colour) continue;
        const int l = string_liberty(b, n, v);
        if (l >= 0) return l;
    }
    return -1;
}

// A self-atari at v that also leaves an enemy string next to it in atari,
// where the enemy, to move, captures first and lives: it still has a
// liberty besides the point where it captures, or it takes so many stones
// (five) that their points give it room for two eyes. A throw-in into a
// small eye space is none of these (the enemy's last liberty is where it
// captures, and the few points it wins cannot make two eyes); a fill of a
// seki's shared liberty is.
bool gives_enemy_the_capture(const PlayoutPosition& pos, int colour, int v, int stones) {
    int last = -2;
    for (int d = 0; d < 4; ++d) {
        const int n = v + pos.dir4[d];
        if (pos.square[n] != 1 - colour || liberties_at(pos, n) != 2) continue;
        if (last == -2) last = self_atari_liberty(pos, v, colour);
        if (string_liberty(pos, n, v) != last || stones >= kMaxSacrificeStones) return true;
    }
    return false;
}

// The random phase's acceptance test; it also tells the walk whether the
// point is a self-atari, which lowers its weight.
inline WalkVerdict walk_verdict(const PlayoutPosition& pos, int colour, int v,
                                PlayoutRules rules = PlayoutRules::kSearch) {
    if (v == pos.ko_vertex) return kRefused;
    if (playout_own_eye(pos, pos.to_move, v)) return kRefused;
    const int empties = empty_neighbours(pos, v);
    if (empties == 0) {
        // No liberty of its own: it needs a capture, or an own neighbour
        // string with a liberty to spare, else it is suicide (this also
        // refuses a point walled in by the opponent that captures nothing).
        bool lives = false;
        for (int d = 0; d < 4; ++d) {
            const int n = v + pos.dir4[d];
            const int sq = pos.square[n];
            if (sq == kOffBoard) continue;
            const int libs = liberties_at(pos, n);
            if (sq == colour ? libs >= 2 : libs < 2) lives = true;
        }
        if (!lives) return kRefused;
    }
    if (empties >= 2 || !playout_self_atari(pos, v, colour)) return kPlain;
    // Throw-ins and the sacrifices that kill an eye space (the dead shapes
    // hold at most five stones) stay; a bigger string given away is nearly
    // always a living group filling its own eye.
    const int stones = self_atari_stones(pos, v, colour);
    if (stones > kMaxSacrificeStones) return kRefused;
    // In a seki the smaller side's fills are its only moves (the bigger
    // side's are refused above); played, they kill it in every playout, so
    // the dead-stone count leaves them out.
    if (rules == PlayoutRules::kScoring && gives_enemy_the_capture(pos, colour, v, stones)) {
        return kRefused;
    }
    return kSmallSelfAtari;
}

// The random phase: max(1, E / 64) walks, each from a random point of the
// empty list in a random direction to the first acceptable point.
int random_move(PlayoutPosition& pos, Taus88Rng& rng, const uint16_t* table, int c,
                PlayoutRules rules) {
    const int empties = pos.empty_count;
    if (empties == 0) return -1;  // cannot happen on a legal board; never walk stale entries
    int budget = empties / kRandomBudgetDivisor;
    int entries = 0;
    uint32_t total = 0;
    do {
        const int start = static_cast<int>(random_below(rng, static_cast<uint32_t>(empties)));
        const bool down = (random_next(rng) >> 31) != 0;
        int found = -1;
        WalkVerdict verdict = kRefused;
        auto accept = [&](int i) {
            verdict = walk_verdict(pos, c, pos.empty_list[i], rules);
            if (verdict != kRefused) found = pos.empty_list[i];
        };
        if (down) {
            for (int i = start; i >= 0 && found < 0; --i) accept(i);
            for (int i = empties - 1; i > start && found < 0; --i) accept(i);
        } else {
            for (int i = start; i < empties && found < 0; ++i) accept(i);
            for (int i = 0; i < start && found < 0; ++i) accept(i);
        }
        // The position does not change between walks: a failed walk fails
        // on the first try.
        if (found < 0) return -1;
        uint32_t w = table[pattern3x3_code(pos, found)];
        if (verdict == kSmallSelfAtari) w >>= kSelfAtariShift;
        if (w == 0) w = 1;
        total += w;
        pos.roulette[entries].vertex = found;
        pos.roulette[entries].cumulative_weight = static_cast<int32_t>(total);
        ++entries;
    } while (--budget > 0 && entries < kPlayoutScratch);
    const uint32_t pick =
        static_cast<uint32_t>((static_cast<uint64_t>(total) * random_next(rng)) >> 32);
    for (int i = 0; i < entries; ++i)
        if (static_cast<uint32_t>(pos.roulette[i].cumulative_weight) > pick)
            return pos.roulette[i].vertex;
    return pos.roulette[entries - 1].vertex;
}

}  // namespace

int playout_tactical_candidates(PlayoutPosition& pos) {
    const int c = pos.to_move;
    const int opp = 1 - c;
    const int last = pos.last_move;
    int count = 0;

    // Liberties of strings the opponent could not save last move. The
    // list survives board resets (it may even come from another board
    // size), so an entry is only trusted when it lies on this board and
    // still captures.
    for (int p : pos.capture_points) {
        if (p <= 0 || p >= pos.vertex_count || pos.square[p] != kEmpty) continue;
        for (int d = 0; d < 4; ++d) {
            const int n = p + pos.dir4[d];
            if (pos.square[n] == opp && liberties_at(pos, n) < 2) {
                append_candidate(pos, count, p);
                break;
            }
        }
    }
    pos.capture_points.clear();

    // Own strings put in atari by the last move: extend, or capture a
    // neighbouring string that is itself in atari. An extension to two
    // liberties that the attacker ladders is no escape: the string counts as
    // lost, and the point is not offered as a near move either.
    int laddered[4];
    int laddered_count = 0;
    for (int d = 0; d < 4; ++d) {
        const int g = last + pos.dir4[d];
        if (pos.square[g] != c || liberties_at(pos, g) >= 2) continue;
        const int liberty = string_liberty(pos, g);
        bool offered = false;
        if (!quick_self_atari(pos, liberty, c)) {
            if (extension_may_be_laddered(pos, liberty, c) &&
                ladder_read(pos, c, liberty, 0)) {
                laddered[laddered_count++] = liberty;
            } else {
                append_candidate(pos, count, liberty);
                offered = true;
            }
        }
        int seen[4];
        int seen_count = 0;
        int s = g;
        do {
            for (int e = 0; e < 4; ++e) {
                const int n = s + pos.dir4[e];
                if (pos.square[n] != opp || liberties_at(pos, n) >= 2) continue;
                const int root = pos.string_id[n];
                bool known = false;
                for (int k = 0; k < seen_count; ++k) known |= seen[k] == root;
                if (known || seen_count >= 4) continue;
                seen[seen_count++] = root;
                append_candidate(pos, count, string_liberty(pos, n));
                offered = true;
            }
            s = pos.next_stone[s];
        } while (s != g);
        // Lost for now; the opponent's next move is offered the capture.
        if (!offered) pos.capture_points.push_back(liberty);
    }

    // Points around the last stone that are neither self-ataris nor
    // extensions into a ladder.
    for (int d = 0; d < 8; ++d) {
        const int q = last + pos.dir8[d];
        if (pos.square[q] != kEmpty || quick_self_atari(pos, q, c)) continue;
        bool lost = false;
        for (int k = 0; k < laddered_count; ++k) lost |= laddered[k] == q;
        if (!lost) append_candidate(pos, count, q);
    }
    return count;
}

int playout_tactical_roulette(PlayoutPosition& pos, int count, const uint16_t* table,
                              uint32_t& total) {
    const int c = pos.to_move;
    const int last = pos.last_move;
    int entries = 0;
    total = 0;
    // Only clearly better than a plain 1.0 next to the last stone enters.
    // The 3x3 code and both liberty minima come from one read of the four
    // orthogonal neighbours (this loop is the playout's hottest).
    const int w = pos.board_size + 2;
    const uint8_t* sq = pos.square;
    const uint16_t* id = pos.string_id;
    const uint16_t* libs = pos.string_liberties;
    for (int i = 0; i < count; ++i) {
        const int p = pos.candidates[i];
        if (p == pos.ko_vertex) continue;
        const int around[4] = {p + w, p + 1, p - 1, p - w};  // S, E, W, N
        int code = sq[p + w + 1] | (sq[p + w - 1] << 4) | (sq[p - w + 1] << 10) |
                   (sq[p - w - 1] << 14);
        int own_lib = 8, opp_lib = 8;
        for (int k = 0; k < 4; ++k) {
            const int n = around[k];
            const int colour = sq[n];
            // Empty and off-board points read the no-string sentinel, far
            // above 8, so they change neither minimum nor flag.
            const int l = libs[id[n]];
            code |= colour << kNeighbourShift[k];
            code |= (l == 1) << (16 + k);
            if (colour == c) {
                own_lib = l < own_lib ? l : own_lib;
            } else {
                opp_lib = l < opp_lib ? l : opp_lib;
            }
        }
        uint32_t weight =
            table[code] * kOwnLibertyFactor[own_lib] * kOppLibertyFactor[opp_lib];
        if (!is_near(pos, last, p)) weight *= kFarMoveFactor;
        if (weight > kTacticalThreshold) {
            total += weight;
            pos.roulette[entries].vertex = p;
            pos.roulette[entries].cumulative_weight = static_cast<int32_t>(total);
            ++entries;
        }
    }
    return entries;
}

bool playout_self_atari(const Board& b, int v, int c) {
    if (empty_neighbours(b, v) >= 2) return false;
    const int opp = 1 - c;
    bool own_neighbour = false;
    for (int d = 0; d < 4; ++d) {
        const int n = v + b.dir4[d];
        const int sq = b.square[n];
        if (sq == opp && liberties_at(b, n) <= 1) return false;
        if (sq == c) {
            if (liberties_at(b, n) >= 3) return false;
            own_neighbour = true;
        }
    }
    if (!own_neighbour) return true;
    // Liberties of the merged string other than v; two are enough.
    int found = -1;
    for (int d = 0; d < 4; ++d) {
        const int n = v + b.dir4[d];
        if (b.square[n] != kEmpty) continue;
        if (found >= 0 && found != n) return false;
        found = n;
    }
    for (int d = 0; d < 4; ++d) {
        const int n = v + b.dir4[d];
        if (b.square[n] != c || liberties_at(b, n) < 2) continue;
        int s = n;
        do {
            for (int e = 0; e < 4; ++e) {
                const int l = s + b.dir4[e];
                if (b.square[l] != kEmpty || l == v) continue;
                if (found >= 0 && found != l) return false;
                found = l;
            }
            s = b.next_stone[s];
        } while (s != n);
    }
    return true;
}

bool playout_own_eye(const Board& b, int colour, int v) {
    if (!(b.neighbour_counts[v] & surround_mask[colour])) return false;
    const int w = b.board_size + 2;
    const int diagonals[4] = {v - w - 1, v - w + 1, v + w - 1, v + w + 1};
    int opponent = 0, off_board = 0;
    for (int q : diagonals) {
        opponent += b.square[q] == 1 - colour;
        off_board += b.square[q] == kOffBoard;
    }
    return off_board > 0 ? opponent == 0 : opponent <= 1;
}

bool playout_move_ok(const PlayoutPosition& pos, int colour, int v, bool allow_self_atari) {
    const int verdict = walk_verdict(pos, colour, v);
    return verdict == kPlain || (verdict == kSmallSelfAtari && allow_self_atari);
}

namespace {

// Each point of a three-point space has at most two neighbours inside it,
// so at least two of the owner's stones or the edge around it.
inline bool may_be_in_small_space(const PlayoutPosition& pos, int v, int owner) {
    return ((pos.neighbour_counts[v] >> (4 * owner)) & 0xF) >= 2;
}

// The vital point of a three-point eye space next to the last stone: the
// connected empty points and stones of the side to move that only the last
// stone's colour encloses. Random play does not answer the owner's fill of a
// squared or straight four, or its threat to capture a stone thrown in,
// with the one move that kills, so the count would let half such groups
// live; the side to move takes the middle point, sacrifice or not. -1 when
// there is none.
int eye_space_vital_point(const PlayoutPosition& pos, int c, int last) {
    const int owner = 1 - c;
    for (int d = 0; d < 4; ++d) {
        const int start = last + pos.dir4[d];
        if (pos.square[start] != kEmpty || !may_be_in_small_space(pos, start, owner)) continue;
        int region[4];
        int size = 1;
        region[0] = start;
        for (int i = 0; i < size && size <= 3; ++i) {
            for (int e = 0; e < 4 && size <= 3; ++e) {
                const int n = region[i] + pos.dir4[e];
                const int sq = pos.square[n];
                if (sq == owner || sq == kOffBoard) continue;
                bool known = false;
                for (int k = 0; k < size; ++k) known |= region[k] == n;
                if (known) continue;
                region[size++] = n;
                if (!may_be_in_small_space(pos, n, owner)) size = 4;
            }
        }
        if (size != 3) continue;
        for (int i = 0; i < 3; ++i) {
            const int v = region[i];
            int inside = 0;
            for (int e = 0; e < 4; ++e) {
                const int n = v + pos.dir4[e];
                inside += n == region[(i + 1) % 3] || n == region[(i + 2) % 3];
            }
            if (inside == 2 && pos.square[v] == kEmpty &&
                walk_verdict(pos, c, v, PlayoutRules::kScoring) != kRefused) {
                return v;
            }
        }
    }
    return -1;
}

}  // namespace

int play_playout_move(PlayoutPosition& pos, Taus88Rng& rng, const PlayoutPatternTables& tables,
                      PlayoutRules rules) {
    const int c = pos.to_move;
    const uint16_t* table =
        reinterpret_cast<const uint16_t*>(tables.pattern3x3_table[c].data());
    int move = -1;
    const int last = pos.last_move;
    if (last >= 1 && last < pos.vertex_count && pos.square[last] == 1 - c) {
        if (rules == PlayoutRules::kScoring) move = eye_space_vital_point(pos, c, last);
        if (move < 0) move = tactical_move(pos, rng, table);
    }
    if (move < 0) move = random_move(pos, rng, table, c, rules);
    return quick_play(pos, move < 0 ? kPass : move);
}

int play_playout_move(PlayoutPosition& pos) {
    return play_playout_move(pos, random_instance(), playout_tables_instance());
}

}  // namespace korvi
