#!/usr/bin/env python3
"""Per game summary of Korvi's winrate path and time use over the Pachi
matches of the given builds.

    summarise.py STRENGTH_DIR LOG_ROOT BUILD... 

LOG_ROOT/BUILD/MATCH/a.log are the unpacked stderr.tar.xz files.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from parse_logs import games  # noqa: E402


def all_games(strength, logs, builds, matches=("pachi19_a", "pachi19_b", "pachi19_c", "pachi19_d")):
    for b in builds:
        for m in matches:
            txt = os.path.join(strength, b, m + ".txt")
            if not os.path.exists(txt):
                continue
            for g in games(txt, os.path.join(strength, b, m + ".sgf"), os.path.join(logs, b, m, "a.log")):
                g["build"], g["match"] = b, m
                yield g


def searched(g):
    return [r for r in g["records"] if not r.get("book") and "summary" in r]


def main():
    strength, logs, builds = sys.argv[1], sys.argv[2], sys.argv[3:]
    print("build match game colour winner moves reason | peak winrate (move) | winrate at move 150 | "
          "drops of 8+ points (move: before->after) | Korvi's time, qN = moves of 5 visits or fewer, "
          "eN = early exits")
    for g in all_games(strength, logs, builds):
        rs = searched(g)
        if not rs:
            continue
        ws = [(r["move_number"], r["summary"][1]) for r in rs if r["total"][0] >= 100]
        peak = max(ws, key=lambda x: x[1])
        drops = []
        for (m0, w0), (m1, w1) in zip(ws, ws[1:]):
            if w0 - w1 >= 8:
                drops.append(f"{m1}:{w0:.0f}->{w1:.0f}")
        used = sum(r["time"][2] for r in rs) / 100
        quick2 = sum(1 for r in rs if r["total"][0] <= 5) if all("total" in r for r in rs) else -1
        early = sum(1 for r in rs if "exit" in r)
        w150 = next((w for m, w in ws if m >= 150), float("nan"))
        print(f"{g['build']} {g['match']} {g['game']} {g['colour']} {g['winner']} {g['moves']} {g['reason']} | "
              f"{peak[1]:.0f}({peak[0]}) {w150:.0f} | {' '.join(drops[:8])} | {used:.0f}s q{quick2} e{early}")


if __name__ == "__main__":
    main()
