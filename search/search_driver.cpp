#include "search/search_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <optional>

#include "board/clock.h"
#include "board/game.h"
#include "board/log.h"
#include "board/options.h"
#include "board/ownership.h"
#include "board/playout.h"
#include "board/random.h"
#include "board/scoring.h"
#include "board/spin_guard.h"
#include "board/zobrist.h"
#include "network/network.h"
#include "search/book.h"
#include "search/expansion.h"
#include "search/move_time.h"
#include "search/reports.h"
#include "search/simulation.h"
#include "search/tree_search.h"
#include "search/worker.h"

namespace korvi {

namespace {

using SteadyClock = std::chrono::steady_clock;

int64_t microseconds_since(SteadyClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - start).count();
}

int64_t centiseconds_since(SteadyClock::time_point start) { return microseconds_since(start) / 10000; }

// Root moves that recreate an earlier stone configuration are never played.
void prune_superko_children(SearchNode& root, const Position& position) {
    SearchNode* c = root.first_child.load(std::memory_order_acquire);
    while (c) {
        SearchNode* next = c->next_sibling;
        if (c->vertex != kPass) {
            Position copy = position;
            position_play(copy, copy.to_move, c->vertex);
            if (repeats_earlier_position(copy)) remove_child(root, c);
        }
        c = next;
    }
}

bool passing_loses(float score, int colour) {
    return (score > 0 && colour == kWhite) || (score < 0 && colour == kBlack);
}

const SearchNode* first_non_pass(const SearchNode* from) {
    for (const SearchNode* c = from; c; c = c->next_sibling) {
        if (c->vertex != kPass) return c;
    }
    return nullptr;
}

float winrate_or_one(const SearchNode& node, int colour) {
    return visits_of(node) > 0 ? node_winrate(node, colour) : 1.0f;
}

}  // namespace

bool is_quick_move(const TreeSearch& search) {
    if (!search.use_network || search.game->last_move == kPass) return false;
    const SearchNode* first = search.root.first_child.load(std::memory_order_acquire);
    if (!first) return false;
    if (!first->next_sibling) return true;
    // The two largest priors, wherever they stand: a root kept from the last
    // search has its children in the order the report left them (by visits),
    // and a well-visited move of small prior second in that order is no sign
    // that the network is sure.
    float top = -1.0f;
    float runner_up = -1.0f;
    for (const SearchNode* c = first; c; c = c->next_sibling) {
        if (c->prior > top) {
            runner_up = top;
            top = c->prior;
        } else if (c->prior > runner_up) {
            runner_up = c->prior;
        }
    }
    return top > 5.0f * runner_up;
}

bool early_exit(SearchNode& root, int colour) {
    order_children(root, colour);
    SearchNode* two[2] = {nullptr, nullptr};
    {
        SpinGuard guard(root.lock);
        child_snapshot(root, two, 2);
    }
    if (!two[0] || visits_of(*two[0]) == 0) return false;
    if (!two[1] || visits_of(*two[1]) == 0) return true;
    const double w_first = node_winrate(*two[0], colour);
    const double w_second = node_winrate(*two[1], colour);
    const double v_first = visits_of(*two[0]);
    const double v_second = visits_of(*two[1]);
    const double low = w_first - 3.0 * std::sqrt(0.25 / v_first);
    const double high = w_second + 3.0 * std::sqrt(0.25 / v_second);
    if (low > high) {
        log_printf("Allowing early exit: low: %f%% > high: %f%%\n", low * 100.0, high * 100.0);
        return true;
    }
    if (!(w_first >= 0.1 && w_first <= 0.95)) {
        log_printf("Allowing early exit: score: %f%%\n", std::clamp(w_first * 100.0, 0.0, 100.0));
        return true;
    }
    return false;
}

int choose_final_move(const SearchNode& root, const MoveChoiceContext& ctx, float& best_winrate) {
    const SearchNode* best = root.first_child.load(std::memory_order_acquire);
    if (!best) return kPass;
    int result = best->vertex;
    if (visits_of(*best) == 0) return result;
    float w = node_winrate(*best, ctx.colour);
    best_winrate = w;
    const int32_t best_visits = visits_of(*best);

    enum class Next { Resign, PassDecision };
    Next next;
    if (ctx.avoid_pass) {
        if (result == kPass) {
            const SearchNode* alt = first_non_pass(best->next_sibling);
            if (!alt) {
                log_printf("Pass is the only acceptable move.\n");
                return kPass;
            }
            log_printf("Preferring not to pass.\n");
            result = alt->vertex;
            w = winrate_or_one(*alt, ctx.colour);
        }
        next = Next::Resign;
    } else if (ctx.last_move == kPass) {
        const SearchNode* pass = pass_child(root);
        if (pass && visits_of(*pass) > 100) {
            const float pw = node_winrate(*pass, ctx.colour);
            if (pw > 0.9f && w - pw < 0.05f) {
                log_printf("Preferring to pass since it's %5.2f%% compared to %5.2f%%.\n", shown_percent(pw),
                           shown_percent(w));
                next = Next::PassDecision;
            } else {
                next = result != kPass ? Next::Resign : Next::PassDecision;
            }
        } else if (passing_loses(ctx.score(), ctx.colour)) {
            log_printf("Passing loses, I'll play on\n");
            next = result != kPass ? Next::Resign : Next::PassDecision;
        } else {
            log_printf("Passing wins, I'll pass out\n");
            next = Next::PassDecision;
        }
    } else {
        next = result != kPass ? Next::Resign : Next::PassDecision;
    }

    if (next == Next::PassDecision) {
        if (!passing_loses(ctx.score(), ctx.colour)) {
            log_printf("Passing wins :-)\n");
            return kPass;
        }
        log_printf("Passing loses :-(\n");
        const SearchNode* alt = first_non_pass(best);
        if (!alt) {
            log_printf("No alternative to passing.\n");
            return kPass;
        }
        log_printf("Avoiding pass because it loses.\n");
        result = alt->vertex;
        w = winrate_or_one(*alt, ctx.colour);
    }

    // Resign test: w is the chosen move's winrate, the visits those of the
    // first child of the ordering.
    const uint64_t points = static_cast<uint64_t>(ctx.board_size) * ctx.board_size;
    if (!(w >= 0.1f) && best_visits > 90 && points / 3 < ctx.move_number) {
        log_printf("Score looks bad. Resigning.\n");
        return kResign;
    }
    return result;
}

int search_move(TreeSearch& search, int colour, int flags) {
    Game& game = *search.game;
    SearchNode& root = search.root;

    // Clock start; the colour becomes the side to move (hash kept exact,
    //    since it keys the transposition table).
    const SteadyClock::time_point move_start = SteadyClock::now();
    timestamp_now(game.clock.start[colour]);
    network_thread_init();
    if (game.to_move != colour) {
        game.to_move = colour;
        game.hash ^= kSideToMoveKey;
    }
    const SteadyClock::time_point t0 = SteadyClock::now();

    // Thinking budget: everything up to the reply has to fit in it.
    const int64_t budget = clock_budget(game, colour);

    // Opening book: its move is played at once, without search or charge.
    if (game.move_number <= kBookLastMoveNumber) {
        const std::optional<int> book_move =
            book_probe(game, colour, [] { return random_next(random_instance()); });
        if (book_move) return *book_move;
    }

    // A quick Monte-Carlo look at the position; its time also tells what
    //    the playouts of the final choice would cost.
    ownership_reset(ownership_stats_instance());
    float mean_score = 0.0f;
    const SteadyClock::time_point mc_start = SteadyClock::now();
    const float mc_winrate = mc_estimate(game, 64, &mean_score);
    const int64_t mc_us = microseconds_since(mc_start);
    log_printf("MC winrate=%f score=", mc_winrate);
    if (mean_score > 0) {
        log_printf("B+%3.1f\n", mean_score);
    } else {
        log_printf("W+%3.1f\n", -mean_score);
    }

    // Time plan: what the root's network passes may cost and when the loop
    //    stops. After a pass the final choice may score the board (four times
    //    the estimate's playouts), kept inside the budget with a margin.
    const int64_t wind_down = kWindDownUs + (game.last_move == kPass ? mc_us * 6 : 0);
    const auto pass_estimate = [] {
        return std::max(network_pass_estimate_us(), network_pass_recent_us());
    };
    const int64_t budget_us = budget * 10000;
    const MoveTimePlan plan =
        plan_move_time(budget_us, search.use_network, pass_estimate(), wind_down);
    // Not even one pass fits: the whole search goes without the network.
    if (plan.root_passes == 0 && search.use_network) {
        search.use_network = false;
        note_network_skipped();
    }

    // Root children, without moves that repeat a position; no expansion
    //    starts after the planned stop.
    {
        Position root_position = game;
        // A root kept from the last search is not expanded again: no pass
        // runs, and timing nothing would halve the estimate every move.
        const bool fresh_root = !root.first_child.load(std::memory_order_acquire);
        const SteadyClock::time_point root_start = SteadyClock::now();
        expand_root(root, search.node_count, root_position, plan.root_passes);
        if (plan.root_passes > 0 && fresh_root) {
            record_network_passes(plan.root_passes, microseconds_since(root_start));
        }
    }
    prune_superko_children(root, game);

    search.expand_deadline_ns.store(
        std::chrono::duration_cast<std::chrono::nanoseconds>(t0.time_since_epoch()).count() +
            plan.stop_us * 1000,
        std::memory_order_relaxed);

    // With a dominant network prior one simulation is enough.
    const bool quick = is_quick_move(search);

    // 8-10. Search on this thread and the workers until a stop rule fires.
    int64_t stopped_us = 0;
    {
        SearchThreads threads;
        threads.start(search, option_threads - 1);
        run_recording_failure(search, [&] {
            PlayoutResult result;
            int64_t last_status = 0;
            for (int32_t n = 0;;) {
                simulate_from_root(search, result);
                const int64_t c_us = microseconds_since(t0);
                const int64_t c = c_us / 10000;
                if (c - last_status > 250) {
                    print_status_line(search);
                    last_status = c;
                }
                if (c_us >= plan.stop_us) break;
                // Passes slow down when the machine gets busy: keep room for one.
                if (search.use_network &&
                    c_us >= search_stop_us(budget_us, true, pass_estimate(), wind_down)) {
                    break;
                }
                if (n >= search.playout_limit) break;
                ++n;
                if (n % 128 == 0 && c > budget / 2 && root.first_child.load(std::memory_order_acquire) &&
                    early_exit(root, colour)) {
                    break;
                }
                if (quick) break;
                if (search.failed.load(std::memory_order_relaxed)) break;
            }
            flush_amaf_credits(search);
        });
        stopped_us = microseconds_since(t0);
        threads.stop();
    }
    if (search.failed.load()) {
        log_printf("Search stopped: %s\n", search.failure.c_str());
    }

    // Nothing to choose from.
    if (!root.first_child.load(std::memory_order_acquire)) return kPass;

    // The root statistics and the visit counts, to standard error.
    log_printf("\n");
    print_root_stats(search, game, root);
    const int64_t h = centiseconds_since(t0);
    if (h != 0) {
        const int64_t vps = int64_t{visits_of(root)} * 100 / (h + 1);
        log_printf("\n%d visits, %d nodes, %d vps\n\n", visits_of(root),
                   search.node_count.load(), static_cast<int>(vps));
    }

    // Choice with the pass and resign rules.
    order_children(root, colour);
    MoveChoiceContext ctx;
    ctx.colour = colour;
    ctx.avoid_pass = (flags & kAvoidPass) != 0;
    ctx.last_move = game.last_move;
    ctx.board_size = game.board_size;
    ctx.move_number = game.move_number;
    ctx.score = [&game]() { return score_after_dead_removal(game); };
    const int result = choose_final_move(root, ctx, search.best_winrate);

    // Clock charge, with everything the move did counted, and the timing.
    const int64_t used_us = microseconds_since(move_start);
    clock_charge(game.clock, colour, static_cast<int32_t>(used_us / 10000));
    log_printf("Time: budget %d cs, search stopped at %d cs, move done at %d cs, ",
               static_cast<int>(budget), static_cast<int>(stopped_us / 10000),
               static_cast<int>(used_us / 10000));
    log_printf("root priors: %s (%d network passes)\n\n",
               plan.root_passes > 0 ? "network" : "features", plan.root_passes);
    return result;
}

}  // namespace korvi
