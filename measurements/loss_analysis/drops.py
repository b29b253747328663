#!/usr/bin/env python3
"""Sharp drops of Korvi's winrate in the lost games: for each drop of at
least DROP points between two of Korvi's searched moves (both searches of
100 visits or more), the move before, what Korvi expected (its principal
variation), what the opponent played, and the search after.

    drops.py STRENGTH_DIR LOG_ROOT DROP BUILD...
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from parse_logs import point_text  # noqa: E402
from summarise import all_games  # noqa: E402


def main():
    strength, logs, drop, builds = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4:]
    for g in all_games(strength, logs, builds):
        if g["winner"] != "B":
            continue
        rs = [r for r in g["records"] if not r.get("book") and "total" in r]
        for k in range(1, len(rs)):
            a, b = rs[k - 1], rs[k]
            if a["total"][0] < 100 or b["total"][0] < 100:
                continue
            if a["summary"][1] - b["summary"][1] < drop:
                continue
            n = b["move_number"]
            between = [f"{c}:{point_text(p)}" for c, p in g["sgf"][a["move_number"] - 1:n - 1]]
            print(f"{g['build']} {g['match']} g{g['game']} {g['colour']}: move {a['move_number']} "
                  f"{a['played']} w={a['summary'][1]:.1f} ({a['total'][0]} visits, stop {a['time'][1]}/{a['time'][0]} cs) "
                  f"PV {a['summary'][3][:60]}")
            print(f"    then {' '.join(between)}; move {n} w={b['summary'][1]:.1f} ({b['total'][0]} visits) "
                  f"best {b['rows'][0][0]} PV {b['summary'][3][:60]}")
            alt = [f"{row[0]} {row[1]}v {row[2]:.0f}%" for row in b["rows"][:4]]
            print(f"    root after: {'; '.join(alt)}")


if __name__ == "__main__":
    main()
