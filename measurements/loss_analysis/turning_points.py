#!/usr/bin/env python3
"""Turning points of the lost games from both engines' views.

For each lost game: Korvi's winrate (its searches of 100 visits or more)
and Pachi's view of Korvi (100 - Pachi's winrate for its own move). The
turn is where Pachi's view of Korvi falls for good: the last Pachi move
after which it never again rises above 40%; the biggest single fall in
Pachi's view (between two Pachi moves, hence across one Korvi move) is
listed with Korvi's winrate before and after that Korvi move.

    turning_points.py STRENGTH_DIR LOG_ROOT BUILD...
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pachi_view import games as pachi_games  # noqa: E402
from summarise import all_games  # noqa: E402


def main():
    strength, logs, builds = sys.argv[1], sys.argv[2], sys.argv[3:]
    cache = {}
    print("game | Korvi | turn (Pachi's view of Korvi stays < 40% from move) | Korvi's winrate there | "
          "biggest fall in Pachi's view: Korvi's move, Pachi before->after, Korvi's own before->after, "
          "stop/budget cs, visits")
    for g in all_games(strength, logs, builds):
        if g["winner"] != "B":
            continue
        key = (g["build"], g["match"])
        if key not in cache:
            cache[key] = pachi_games(os.path.join(logs, g["build"], g["match"], "b.log"))
        pv = [(m, 100 - w) for m, _, w in cache[key][g["game"]]]
        rs = {r["move_number"]: r for r in g["records"] if not r.get("book") and "total" in r}
        kw = {m: r["summary"][1] for m, r in rs.items() if r["total"][0] >= 100}

        def korvi_near(m):
            c = [k for k in kw if abs(k - m) <= 2]
            return kw[min(c, key=lambda k: abs(k - m))] if c else float("nan")

        turn = None
        for i, (m, v) in enumerate(pv):
            if all(x < 40 for _, x in pv[i:]):
                turn = (m, v)
                break
        best = None
        for (m0, v0), (m1, v1) in zip(pv, pv[1:]):
            if m1 - m0 != 2:
                continue
            if best is None or v0 - v1 > best[0]:
                best = (v0 - v1, m0, v0, m1, v1)
        km = best[1] + 1  # Korvi's move between Pachi's two moves
        r = rs.get(km)
        before = korvi_near(km - 2 if km - 2 in kw else km)
        after = kw.get(km + 2, korvi_near(km + 2))
        info = f"{r['played']} stop {r['time'][1]}/{r['time'][0]}, {r['total'][0]} visits" if r else "book/none"
        name = f"{g['build']} {g['match']} g{g['game']}"
        t = f"{turn[0]} ({turn[1]:.0f}%)" if turn else "-"
        tk = f"{korvi_near(turn[0]):.0f}%" if turn else "-"
        print(f"{name} | {g['colour']} | {t} | {tk} | move {km} {info}: Pachi {best[2]:.0f}->{best[4]:.0f}, "
              f"Korvi {kw.get(km, float('nan')):.0f} (prev {before:.0f}) -> {after:.0f}")


if __name__ == "__main__":
    main()
