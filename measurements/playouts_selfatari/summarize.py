#!/usr/bin/env python3
"""Totals of the match logs in this folder, per board size: wins of engine A
(the branch build), the score with a 95% interval (normal approximation, as
match.py prints it), the implied Elo, and the wins by colour."""
import glob
import math
import re
import sys

# Log prefix: "match" (the big-string refusal against main) or "nakade" (the
# variant that keeps nakade sacrifices, against main).
prefix = sys.argv[1] if len(sys.argv) > 1 else "match"


def summary(wins, games):
    p = wins / games
    se = math.sqrt(max(p * (1 - p), 1e-9) / games)
    x = min(max(p, 1e-3), 1 - 1e-3)
    return p, max(0.0, p - 1.96 * se), min(1.0, p + 1.96 * se), -400 * math.log10(1 / x - 1)


for size in ("9", "19"):
    wins = games = 0
    by_colour = {"B": [0, 0], "W": [0, 0]}
    for path in sorted(glob.glob(f"{prefix}{size}_*.log")):
        for line in open(path):
            m = re.match(r"game \d+: A=(\w) winner=(\w)", line)
            if not m:
                continue
            games += 1
            won = m.group(2) == "A"
            wins += won
            by_colour[m.group(1)][0] += won
            by_colour[m.group(1)][1] += 1
    if games:
        p, lo, hi, elo = summary(wins, games)
        print(f"{prefix} {size}x{size}: A {wins} - main {games - wins} of {games}: score {p:.3f} "
              f"[{lo:.3f}, {hi:.3f}] elo {elo:+.0f}; A as black {by_colour['B'][0]}/{by_colour['B'][1]}, "
              f"as white {by_colour['W'][0]}/{by_colour['W'][1]}")
