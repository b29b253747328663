#!/usr/bin/env python3
"""How often Korvi won the game from positions where it reported a given
winrate (searches of 500 visits or more, from move 60 on), per 10% bin;
each game counts once per bin (its share of records in the bin)."""
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from summarise import all_games  # noqa: E402

strength, logs, builds = sys.argv[1], sys.argv[2], sys.argv[3:]
bins = collections.defaultdict(lambda: [0.0, 0.0, 0])
for g in all_games(strength, logs, builds):
    won = 1.0 if g["winner"] == "A" else 0.0
    per = collections.Counter()
    for r in g["records"]:
        if r.get("book") or "total" not in r or r["total"][0] < 500 or r["move_number"] < 60:
            continue
        per[min(int(r["summary"][1] // 10), 9)] += 1
    for b, n in per.items():
        bins[b][0] += won
        bins[b][1] += 1
        bins[b][2] += n
print("winrate bin | games with a search there | of them won | moves")
for b in sorted(bins):
    w, n, m = bins[b]
    print(f"{b * 10:3d}-{b * 10 + 10:3d}% | {n:3.0f} | {w / n:5.2f} | {m}")
