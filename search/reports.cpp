#include "search/reports.h"

#include "board/game.h"
#include "board/log.h"
#include "search/tree_search.h"

namespace korvi {

namespace {

float winrate_or_zero(const SearchNode& node, int colour) {
    return visits_of(node) > 0 ? node_winrate(node, colour) : 0.0f;
}

// Without the network, priors are move gammas (any positive size, in the
// tens at times); the table shows each child's share of its siblings' sum.
double prior_sum(const SearchNode& parent) {
    double sum = 0.0;
    for (const SearchNode* c = parent.first_child.load(std::memory_order_acquire); c; c = c->next_sibling)
        sum += c->prior;
    return sum;
}

}  // namespace

// The search backs up a win plus a small share of the score (so a big win
// counts more than a narrow one), which puts a node's rate a little past 0
// or 1. As a percentage for people it is clamped: "102.44%" reads as a bug.
float shown_percent(float rate) {
    const float p = rate * 100.0f;
    if (!(p > 0.0f)) return 0.0f;
    if (!(p < 100.0f)) return 100.0f;
    return p;
}

std::string principal_variation(TreeSearch& search, Position& position, SearchNode& node) {
    std::string line;
    SearchNode* at = &node;
    while (at->first_child.load(std::memory_order_acquire)) {
        order_children(*at, position.to_move);
        SearchNode* best = at->first_child.load(std::memory_order_acquire);
        line += vertex_text(position, best->vertex);
        line += ' ';
        position_play(position, position.to_move, best->vertex);
        at = best;
    }
    (void)search;
    return line;
}

void print_status_line(TreeSearch& search) {
    Position position = *search.game;
    const int colour = position.to_move;
    const std::string pv = principal_variation(search, position, search.root);
    const float win = shown_percent(winrate_or_zero(search.root, colour));
    log_printf("Nodes: %d, Win: %5.2f%%, PV: %s\n", visits_of(search.root), win, pv.c_str());
}

void print_root_stats(TreeSearch& search, const Position& position, SearchNode& root) {
    const int colour = position.to_move;
    if (!root.first_child.load(std::memory_order_acquire)) return;
    order_children(root, colour);
    SearchNode* first = root.first_child.load(std::memory_order_acquire);
    if (visits_of(*first) == 0) return;

    const double priors = prior_sum(root);
    int shown = 0;
    for (SearchNode* child = first; child && shown < 6; child = child->next_sibling, ++shown) {
        const int32_t visits = visits_of(*child);
        const float amaf = static_cast<float>(child->amaf_wins.load(std::memory_order_relaxed) /
                                              child->amaf_visits.load(std::memory_order_relaxed));
        const float prior_share = priors > 0.0 ? static_cast<float>(child->prior / priors) : 0.0f;
        const std::string move = vertex_text(position, child->vertex);
        log_printf("%4s -> %7d (U: %5.2f%%) (R: %5.2f%%: %7d) (N: %4.1f%%) PV: ", move.c_str(), visits,
                   visits > 0 ? shown_percent(node_winrate(*child, colour)) : 0.0f,
                   visits > 0 ? shown_percent(amaf) : 0.0f,
                   child->amaf_visits.load(std::memory_order_relaxed), prior_share * 100.0f);
        Position line_position = position;
        position_play(line_position, colour, child->vertex);
        const std::string line = move + " " + principal_variation(search, line_position, *child);
        log_printf("%s\n", line.c_str());
    }

    Position summary_position = position;
    const std::string pv = principal_variation(search, summary_position, root);
    log_printf("====================================\n%d visits, score %5.2f%% (from %5.2f%%) PV: ",
               visits_of(*first), shown_percent(node_winrate(*first, colour)),
               shown_percent(winrate_or_zero(root, colour)));
    log_printf("%s\n", pv.c_str());
}

}  // namespace korvi
