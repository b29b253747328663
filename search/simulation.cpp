#include "search/simulation.h"

#include <algorithm>
#include <cmath>

#include "board/spin_guard.h"
#include "search/expansion.h"
#include "search/transposition_table.h"
#include "search/tree_search.h"

namespace korvi {

namespace {

constexpr int kSnapshotCapacity = 36;

bool played_first(const PlayoutResult& result, int side, int vertex) {
    const uint64_t* bits = side == kBlack ? result.black_played : result.white_played;
    return (bits[vertex / 64] >> (vertex % 64)) & 1u;
}

float winrate_for(const SearchNode& child, int32_t visits, bool white_to_move) {
    const float r = static_cast<float>(child.wins.load(std::memory_order_relaxed) / visits);
    return white_to_move ? 1.0f - r : r;
}

}  // namespace

int selection_width(int32_t visits, bool use_network) {
    if (use_network) return 35;
    if (visits <= 0) return 2;
    const double w = (std::log(static_cast<double>(visits)) - 3.0) * 3.0 + 2.0;
    if (w <= 2.0) return 2;
    return std::min(35, static_cast<int>(w));
}

float network_child_value(float prior, int32_t visits, float r, float q) {
    if (visits > 0) {
        return prior * (2.0f * q / (1.0f + static_cast<float>(visits)) + 0.02f) + r;
    }
    return 2.0f * prior * q + (prior + 1.02f);
}

float pattern_child_value(float prior, int32_t visits, float r, float amaf_rate) {
    if (visits > 0) {
        const float z = static_cast<float>(
            std::max(0.0, 1.0 - std::log(1.0 + visits) * 0.09090909090909091));
        return (amaf_rate + std::sqrt(0.005f * prior / static_cast<float>(visits))) * z +
               r * (1.0f - z);
    }
    return amaf_rate + std::sqrt(0.005f * prior);
}

SearchNode* select_child(SearchNode& node, bool white_to_move, bool use_network,
                         SearchNode** snapshot, int& snapshot_count) {
    // A copy of the list (taken without the lock unless a relinking is under
    // way); the children's statistics change meanwhile whatever we hold, so
    // the values are computed from the copy.
    snapshot_count = read_children(node, snapshot, kSnapshotCapacity);
    const int32_t parent_visits = visits_of(node);
    const int width = selection_width(parent_visits, use_network);

    float q = 0.0f;
    float log_x = 0.0f;
    if (use_network) {
        int64_t sum = 0;
        int counted = 0;
        for (int i = 0; i < snapshot_count && counted < 35; ++i) {
            if (!snapshot[i]->valid.load(std::memory_order_relaxed)) continue;
            sum += visits_of(*snapshot[i]);
            ++counted;
        }
        const float x = static_cast<float>(1 + sum);
        q = std::sqrt(x);
        log_x = std::max(std::log(x), 2.0f);
    }

    SearchNode* best = nullptr;
    float best_value = -1000.0f;
    float top = 0.0f;
    int examined = 0;
    for (int i = 0; i < snapshot_count && examined < width; ++i) {
        SearchNode* k = snapshot[i];
        if (!k->valid.load(std::memory_order_relaxed)) continue;
        if (examined == 0) top = k->prior;
        ++examined;
        const int32_t visits = visits_of(*k);
        const float r = visits > 0 ? winrate_for(*k, visits, white_to_move) : 0.0f;
        float value;
        if (use_network) {
            if (top > log_x * k->prior) break;
            value = network_child_value(k->prior, visits, r, q);
        } else {
            const float amaf = static_cast<float>(k->amaf_wins.load(std::memory_order_relaxed) /
                                                  k->amaf_visits.load(std::memory_order_relaxed));
            value = pattern_child_value(k->prior, visits, r, amaf);
        }
        if (value > best_value) {
            best_value = value;
            best = k;
        }
    }
    return best;
}

void backup_node(SearchNode& node, int to_move, float s) {
    // A saturated node takes no more playouts at all.
    if (!add_one_saturating(node.visits, true)) return;
    add_one_saturating(node.amaf_visits);
    double credit = 0.05 * s;
    if (s > 0) {
        credit += 1.0;
    } else if (s == 0) {
        credit += 0.5;
    }
    add_to(node.wins, credit);
    // AMAF counts from the view of the player who moved into the node.
    if ((to_move == kWhite && s > 0) || (to_move == kBlack && s < 0)) {
        add_to(node.amaf_wins, 0.05 * std::fabs(static_cast<double>(s)) + 1.0);
    }
}

namespace {

// The AMAF win a child gets for a playout with score ratio `s` in which
// `side`, its mover, played its point first; 0 for a loss.
float amaf_credit(int side, float s) {
    if (side == kBlack && s > 0) return 1.0f + 0.05f * s;
    if (side == kWhite && s < 0) return 1.0f - 0.05f * s;
    if (s == 0) return 0.5f;
    return 0.0f;
}

constexpr int kBatchSlots = 128;    // a power of two
constexpr int kBatchParents = 96;   // written out when this many parents are held
static_assert(kBatchSlots == 1 << 7 && kBatchParents < kBatchSlots, "the slot hash takes 7 bits");
constexpr int kBlockCapacity = 35;

// One thread's gathered credits: per parent, the credits of each child of
// its child block (children are indexed by their place in the block). The
// parents are found by their block's address in a small open-addressed table.
struct AmafBatch {
    uint64_t search_id = 0;
    int simulations = 0;
    int parents = 0;
    SearchNode* blocks[kBatchSlots] = {};
    uint8_t used[kBatchParents];  // slots in use, in the order they were taken
    struct Credits {
        uint64_t touched;
        int32_t visits[kBlockCapacity];
        double wins[kBlockCapacity];
    } credits[kBatchSlots];

    void write_out() {
        for (int p = 0; p < parents; ++p) {
            const int slot = used[p];
            Credits& c = credits[slot];
            for (uint64_t bits = c.touched; bits; bits &= bits - 1) {
                const int i = __builtin_ctzll(bits);
                SearchNode& child = blocks[slot][i];
                if (add_saturating(child.amaf_visits, c.visits[i]) && c.wins[i] != 0.0) {
                    add_to(child.amaf_wins, c.wins[i]);
                }
            }
            blocks[slot] = nullptr;
        }
        parents = 0;
        simulations = 0;
    }

    // Forgets what was gathered for another search (its nodes may be gone).
    void bind(const TreeSearch& search) {
        if (search_id == search.id) return;
        search_id = search.id;
        for (int p = 0; p < parents; ++p) blocks[used[p]] = nullptr;
        parents = 0;
        simulations = 0;
    }

    void add(SearchNode* block, int index, float win) {
        // Blocks are cache-line aligned arrays of whole lines.
        const uint32_t line = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block) >> 6);
        int slot = static_cast<int>(line * 0x9E3779B1u >> 25);  // 7 bits: kBatchSlots
        while (blocks[slot] && blocks[slot] != block) slot = (slot + 1) & (kBatchSlots - 1);
        if (!blocks[slot]) {
            if (parents == kBatchParents) {
                write_out();
                add(block, index, win);
                return;
            }
            blocks[slot] = block;
            used[parents++] = static_cast<uint8_t>(slot);
            credits[slot].touched = 0;
        }
        Credits& c = credits[slot];
        const uint64_t bit = uint64_t{1} << index;
        if (!(c.touched & bit)) {
            c.touched |= bit;
            c.visits[index] = 0;
            c.wins[index] = 0.0;
        }
        ++c.visits[index];
        c.wins[index] += win;
    }
};

thread_local AmafBatch amaf_batch;

}  // namespace

void credit_child_amaf(SearchNode& child, int side, float s) {
    if (!add_one_saturating(child.amaf_visits, true)) return;
    const float win = amaf_credit(side, s);
    if (win != 0.0f) add_to(child.amaf_wins, win);
}

void gather_child_amaf(TreeSearch& search, SearchNode& parent, SearchNode& child, int side,
                       float s) {
    amaf_batch.bind(search);
    amaf_batch.add(parent.child_block, static_cast<int>(&child - parent.child_block),
                   amaf_credit(side, s));
}

void flush_amaf_credits(TreeSearch& search) {
    if (amaf_batch.search_id != search.id) return;
    amaf_batch.write_out();
}

namespace {

PlayoutResult& simulate_at(PlayoutResult& result, TreeSearch& search, Position& position,
                           SearchNode& node) {
    // The position as it is at this level.
    const uint64_t hash = position.hash;
    const int side = position.to_move;
    playout_result_clear(result);

    // Earlier statistics of the same position.
    TranspositionTable& table = *search.table;
    table.probe(hash, node);

    SearchNode* snapshot[kSnapshotCapacity];
    int32_t snapshot_vertices[kSnapshotCapacity];
    int snapshot_count = 0;
    bool credit_children = true;

    // Leaf: expand once visited often enough, else play out from here.
    if (!node.first_child.load(std::memory_order_acquire)) {
        if (visits_of(node) > node.expand_threshold &&
            search.node_count.load(std::memory_order_relaxed) <= kMaxTreeNodes &&
            !search.past_expand_deadline()) {
            expand_node(node, search.node_count, position, search.use_network, false);
        }
    }
    if (!node.first_child.load(std::memory_order_acquire)) {
        run_playout(result, position, true);
        credit_children = false;
    } else {
        // 4-5. Select from a snapshot of the children (no virtual loss).
        SearchNode* chosen =
            select_child(node, side == kWhite, search.use_network, snapshot, snapshot_count);
        // Read while the children's lines are still in this core's cache: by
        // the time of the credits other threads will have written most of them.
        for (int i = 0; i < snapshot_count; ++i) snapshot_vertices[i] = snapshot[i]->vertex;
        if (!chosen) {
            // Nothing valid to descend into.
            run_playout(result, position, true);
        } else if (chosen->vertex == kPass) {
            // A pass never repeats a position.
            position_play(position, side, kPass);
            simulate_at(result, search, position, *chosen);
        } else {
            position_play(position, side, chosen->vertex);
            if (repeats_earlier_position(position)) {
                chosen->valid.store(0, std::memory_order_relaxed);
                run_playout(result, position, true);
            } else {
                simulate_at(result, search, position, *chosen);
            }
        }
    }

    const float s = result.score_ratio;
    // AMAF credit of the children whose move this side played first.
    if (credit_children) {
        const bool gather = search.threads > 1;
        for (int i = 0; i < snapshot_count; ++i) {
            const int32_t v = snapshot_vertices[i];
            if (v == kPass || !played_first(result, side, v)) continue;
            if (gather) {
                gather_child_amaf(search, node, *snapshot[i], side, s);
            } else {
                credit_child_amaf(*snapshot[i], side, s);
            }
        }
    }
    // 9-10. The node's own statistics, then the table (node lock released).
    backup_node(node, side, s);
    table.store(hash, node);
    return result;
}

}  // namespace

PlayoutResult& simulate_once(PlayoutResult& result, TreeSearch& search, Position& position,
                             SearchNode& node) {
    simulate_at(result, search, position, node);
    if (search.threads > 1 && amaf_batch.search_id == search.id &&
        ++amaf_batch.simulations >= kAmafBatchSimulations) {
        amaf_batch.write_out();
    }
    return result;
}

}  // namespace korvi
