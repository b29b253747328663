#!/usr/bin/env python3
"""Do sharp winrate drops follow moves played from the network prior after
one simulation? Between each pair of Korvi's consecutive searches of 100
visits or more, count its moves of 5 visits or fewer; compare intervals
with a drop of DROP points or more against all intervals.

    quick_drops.py STRENGTH_DIR LOG_ROOT DROP BUILD...
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from summarise import all_games  # noqa: E402

strength, logs, drop, builds = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4:]
tot = [0, 0]
drops = [0, 0]
listed = []
for g in all_games(strength, logs, builds):
    rs = [r for r in g["records"] if not r.get("book") and "total" in r]
    last = None
    between = []
    for r in rs:
        if r["total"][0] <= 5:
            between.append(r)
            continue
        if r["total"][0] < 100:
            continue
        if last is not None:
            q = 1 if between else 0
            tot[0] += 1
            tot[1] += q
            d = last["summary"][1] - r["summary"][1]
            if d >= drop:
                drops[0] += 1
                drops[1] += q
                listed.append((g["build"], g["match"], g["game"], g["winner"], last["move_number"],
                               round(last["summary"][1]), r["move_number"], round(r["summary"][1]),
                               " ".join(f"{x['played']}@{x['move_number']}(w={x['summary'][1]:.0f},"
                                        f"N={x['rows'][0][5]:.0f}%)" for x in between)))
        last, between = r, []
print(f"intervals between searches: {tot[0]}, with a quick move in them: {tot[1]} ({tot[1] / tot[0]:.2f})")
print(f"intervals with a drop of {drop:g}+ points: {drops[0]}, with a quick move: {drops[1]} "
      f"({drops[1] / max(drops[0], 1):.2f})")
for x in listed:
    print(*x)
