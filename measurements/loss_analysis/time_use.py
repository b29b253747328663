#!/usr/bin/env python3
"""Korvi's time use per game and per stage of the game (all moves with a
"Time:" line): budgets, time used, visits, how each search stopped.

    time_use.py STRENGTH_DIR LOG_ROOT BUILD...

Stop kinds: quick = 5 visits or fewer or a stop before half the budget
without an early-exit line (the dominant-prior rule: one simulation, the
visits shown are those the table carried over); early = an early-exit
line; full = ran to the budget.
"""
import os
import statistics as st
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from summarise import all_games  # noqa: E402


def kind(r):
    b, s, _ = r["time"][:3]
    if "exit" in r:
        return "early"
    if r["total"][0] <= 5 or s < b / 2:
        return "quick"
    return "full"


def main():
    strength, logs, builds = sys.argv[1], sys.argv[2], sys.argv[3:]
    per_game, stages = [], {}
    for g in all_games(strength, logs, builds):
        rs = [r for r in g["records"] if not r.get("book") and "time" in r and "total" in r]
        cum, main_end, left_at_main_end = 0, None, None
        for r in rs:
            cum += r["time"][2]
            if main_end is None and cum >= 12000:
                main_end = r["move_number"]
            k = kind(r)
            s = stages.setdefault(min(r["move_number"] // 50, 5), {"b": [], "u": [], "v": [], "k": []})
            s["b"].append(r["time"][0])
            s["u"].append(r["time"][2])
            s["v"].append(r["total"][0])
            s["k"].append(k)
        kinds = [kind(r) for r in rs]
        per_game.append((g["winner"], cum / 100, main_end, len(rs), kinds.count("quick"), kinds.count("early")))
    print("stage (move) | moves | mean budget cs | mean used cs | median visits | quick | early | full")
    for k in sorted(stages):
        s = stages[k]
        print(f"{k * 50:3d}-{k * 50 + 49:3d} | {len(s['b'])} | {st.mean(s['b']):.0f} | {st.mean(s['u']):.0f} | "
              f"{st.median(s['v']):.0f} | {s['k'].count('quick')} | {s['k'].count('early')} | {s['k'].count('full')}")
    for w in ("A", "B"):
        G = [x for x in per_game if x[0] == w]
        ends = [x[2] for x in G if x[2]]
        print(f"{'won' if w == 'A' else 'lost'}: {len(G)} games, Korvi's time per game mean {st.mean(x[1] for x in G):.0f} s "
              f"(min {min(x[1] for x in G):.0f}, max {max(x[1] for x in G):.0f}); main time used up in "
              f"{len(ends)} games, median at move {st.median(ends) if ends else '-'}; searched moves per game "
              f"{st.mean(x[3] for x in G):.0f}, quick {st.mean(x[4] for x in G):.0f}, early {st.mean(x[5] for x in G):.1f}")


if __name__ == "__main__":
    main()
