#include "board/placement.h"

#include "board/zobrist.h"

namespace korvi {
namespace {

// Hash policies: the mechanics below are shared and call these at each
// change of contents and of a prisoner count.
struct NoHashes {
    void contents(int, int, int) const {}
    void prisoners(int, int32_t, int32_t) const {}
};

struct PositionHashes {
    PlayoutPosition& position;
    void contents(int vertex, int from, int to) const {
        const uint64_t change = zobrist_square[from][vertex] ^ zobrist_square[to][vertex];
        position.hash ^= change;
        position.ko_hash ^= change;
    }
    void prisoners(int colour, int32_t from, int32_t to) const {
        position.hash ^= prisoner_key(colour, from) ^ prisoner_key(colour, to);
    }
};

// Adds delta to the liberties of each distinct string around vertex once.
// The no-string id of empty and off-board neighbours is one of them: its
// entry is a large sentinel that may move within a move (see play_stone).
inline void adjust_neighbour_liberties(Board& b, int vertex, int delta) {
    const int id0 = b.string_id[vertex + b.dir4[0]];
    const int id1 = b.string_id[vertex + b.dir4[1]];
    const int id2 = b.string_id[vertex + b.dir4[2]];
    const int id3 = b.string_id[vertex + b.dir4[3]];
    b.string_liberties[id0] = static_cast<uint16_t>(b.string_liberties[id0] + delta);
    if (id1 != id0)
        b.string_liberties[id1] = static_cast<uint16_t>(b.string_liberties[id1] + delta);
    if (id2 != id0 && id2 != id1)
        b.string_liberties[id2] = static_cast<uint16_t>(b.string_liberties[id2] + delta);
    if (id3 != id0 && id3 != id1 && id3 != id2)
        b.string_liberties[id3] = static_cast<uint16_t>(b.string_liberties[id3] + delta);
}

// A one-stone string at vertex; the neighbours lose an empty point and
// their strings a liberty.
inline void add_stone(Board& b, int colour, int vertex) {
    b.square[vertex] = static_cast<uint8_t>(colour);
    b.next_stone[vertex] = static_cast<uint16_t>(vertex);
    b.string_id[vertex] = static_cast<uint16_t>(vertex);
    b.string_stones[vertex] = 1;
    b.string_liberties[vertex] = static_cast<uint16_t>((b.neighbour_counts[vertex] >> 8) & 0x7);
    ++b.stones_on_board[colour];
    const uint16_t change = static_cast<uint16_t>((1 << (4 * colour)) - 0x100);
    for (int d = 0; d < 4; ++d) b.neighbour_counts[vertex + b.dir4[d]] += change;
    adjust_neighbour_liberties(b, vertex, -1);
}

template <typename Hashes>
int remove_string(Board& b, int vertex, const Hashes& hashes) {
    const int colour = b.square[vertex];
    const uint16_t change = static_cast<uint16_t>(0x100 - (1 << (4 * colour)));
    int removed = 0;
    int s = vertex;
    do {
        hashes.contents(s, colour, kEmpty);
        b.square[s] = kEmpty;
        b.string_id[s] = kNoString;
        --b.stones_on_board[colour];
        for (int d = 0; d < 4; ++d) b.neighbour_counts[s + b.dir4[d]] += change;
        adjust_neighbour_liberties(b, s, +1);
        b.empty_index[s] = static_cast<uint16_t>(b.empty_count);
        b.empty_list[b.empty_count++] = static_cast<uint16_t>(s);
        ++removed;
        s = b.next_stone[s];
    } while (s != vertex);
    return removed;
}

inline void remove_from_empty_list(Board& b, int vertex) {
    const int last = b.empty_list[--b.empty_count];
    const int slot = b.empty_index[vertex];
    b.empty_list[slot] = static_cast<uint16_t>(last);
    b.empty_index[last] = static_cast<uint16_t>(slot);
}

// The shared mechanics of both placement routines; returns the ko
// candidate (see place_stone_fast).
template <typename Hashes>
int play_stone(Board& b, int colour, int vertex, const Hashes& hashes) {
    const int opponent = 1 - colour;
    // Taken before any capture: only a stone with no empty or own neighbour
    // can start a single-stone ko.
    const bool surrounded = (b.neighbour_counts[vertex] & surround_mask[opponent]) != 0;

    hashes.contents(vertex, kEmpty, colour);
    add_stone(b, colour, vertex);

    int captured = 0;
    int ko_candidate = -1;
    if (surrounded) {
        // The ko and capture case: no own neighbour, so nothing to merge.
        for (int d = 0; d < 4; ++d) {
            const int n = vertex + b.dir4[d];
            if (b.square[n] == opponent && b.string_liberties[b.string_id[n]] == 0) {
                captured += remove_string(b, n, hashes);
                ko_candidate = n;
            }
        }
    } else {
        for (int d = 0; d < 4; ++d) {
            const int n = vertex + b.dir4[d];
            const int contents = b.square[n];
            if (contents == opponent) {
                if (b.string_liberties[b.string_id[n]] == 0) {
                    captured += remove_string(b, n, hashes);
                    ko_candidate = n;
                }
            } else if (contents == colour) {
                const int own = b.string_id[vertex];
                const int other = b.string_id[n];
                if (other == own) continue;
                // The larger string keeps its id, so relabelling stays short;
                // on a tie the string holding the new stone keeps it.
                if (b.string_stones[other] > b.string_stones[own]) {
                    join_strings(b, other, own);
                } else {
                    join_strings(b, own, other);
                }
            }
        }
    }

    hashes.prisoners(colour, b.prisoners[colour], b.prisoners[colour] + captured);
    b.prisoners[colour] += captured;
    remove_from_empty_list(b, vertex);

    // Suicide, including a surrounded point that captured nothing: no string
    // may stay on the board without liberties (the ladder reader and every
    // liberty test rely on it).
    if (b.string_liberties[b.string_id[vertex]] == 0) remove_string(b, vertex, hashes);

    // The no-string entry moves by one for every stone placed or removed
    // next to an empty or off-board point. Pinned back once per move, it
    // cannot wander (and wrap to 0) over games of thousands of ko retakes.
    b.string_liberties[kNoString] = kNoStringLiberties;

    return (surrounded && captured == 1) ? ko_candidate : -1;
}

}  // namespace

void join_strings(Board& b, int keep, int absorb) {
    b.string_stones[keep] = static_cast<uint16_t>(b.string_stones[keep] + b.string_stones[absorb]);
    // Relabelling stone by stone makes a liberty shared by several absorbed
    // stones count once: after the first, it already touches `keep`.
    int s = absorb;
    do {
        for (int d = 0; d < 4; ++d) {
            const int e = s + b.dir4[d];
            if (b.square[e] != kEmpty) continue;
            if (b.string_id[e + b.dir4[0]] != keep && b.string_id[e + b.dir4[1]] != keep &&
                b.string_id[e + b.dir4[2]] != keep && b.string_id[e + b.dir4[3]] != keep) {
                ++b.string_liberties[keep];
            }
        }
        b.string_id[s] = static_cast<uint16_t>(keep);
        s = b.next_stone[s];
    } while (s != absorb);
    const uint16_t next = b.next_stone[keep];
    b.next_stone[keep] = b.next_stone[absorb];
    b.next_stone[absorb] = next;
}

int lift_captured_string(Board& board, int vertex) {
    const int removed = remove_string(board, vertex, NoHashes{});
    board.string_liberties[kNoString] = kNoStringLiberties;
    return removed;
}

void remove_stone_hashed(PlayoutPosition& p, int vertex) {
    const int colour = p.square[vertex];
    // The string goes whole, then the rest of its stones come back: every
    // piece the split leaves touches the emptied point, so none of them can
    // capture or be captured on its way back.
    int rest[kMaxVertices];
    int count = 0;
    for (int s = p.next_stone[vertex]; s != vertex; s = p.next_stone[s]) rest[count++] = s;
    remove_string(p, vertex, PositionHashes{p});
    for (int i = 0; i < count; ++i) play_stone(p, colour, rest[i], PositionHashes{p});
    p.string_liberties[kNoString] = kNoStringLiberties;
}

int place_stone_fast(Board& board, int colour, int vertex) {
    return play_stone(board, colour, vertex, NoHashes{});
}

void place_stone_hashed(PlayoutPosition& p, int colour, int vertex) {
    if (vertex < 0) {
        quick_pass(p);
        return;
    }
    p.ko_vertex = play_stone(p, colour, vertex, PositionHashes{p});
    p.prev_last_move = p.last_move;
    p.last_move = vertex;
    ++p.move_number;
    if (colour == p.to_move) p.hash ^= kSideToMoveKey;
    p.to_move = 1 - colour;
    if (p.passes > 0) {
        p.hash ^= pass_hash_term(p.passes);
        p.passes = 0;
    }
}

int quick_play(PlayoutPosition& p, int vertex) {
    if (vertex == kPass) {
        quick_pass(p);
        return kPass;
    }
    p.ko_vertex = place_stone_fast(p, p.to_move, vertex);
    p.passes = 0;
    p.prev_last_move = p.last_move;
    p.last_move = vertex;
    ++p.move_number;
    p.to_move = 1 - p.to_move;
    return vertex;
}

void quick_pass(PlayoutPosition& p) {
    ++p.move_number;
    p.prev_last_move = p.last_move;
    p.last_move = kPass;
    p.to_move = 1 - p.to_move;
    p.hash ^= kSideToMoveKey;
    const int passes = p.passes < kMaxPassCount ? p.passes + 1 : kMaxPassCount;
    p.hash ^= zobrist_passes[p.passes] ^ zobrist_passes[passes];
    p.passes = passes;
}

}  // namespace korvi
