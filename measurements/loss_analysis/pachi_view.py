#!/usr/bin/env python3
"""Pachi's own view of each game, from its standard error (b.log): per
game, the winrate Pachi reported for its chosen move ("WINNER is ... with
score"), turned into Korvi's view (100 - Pachi's), at Pachi's move numbers.

    pachi_view.py B_LOG MATCH_TXT [GAME]
"""
import re
import sys

GAME = re.compile(r"^game (\d+): A=([BW]) winner=(\S+)")


def games(b_log):
    out, cur, move = [], None, 0
    for line in open(b_log, errors="replace"):
        if line.startswith("IN: clear_board"):
            cur = []
            out.append(cur)
            continue
        m = re.match(r"^Move:\s+(\d+)", line)
        if m:
            move = int(m.group(1))
            continue
        m = re.match(r"^\*\*\* WINNER is (\S+) with score ([\d.]+)%", line)
        if m and cur is not None:
            cur.append((move + 1, m.group(1), float(m.group(2))))
    return out


def main():
    b_log, txt = sys.argv[1], sys.argv[2]
    only = int(sys.argv[3]) if len(sys.argv) > 3 else None
    gs = games(b_log)
    for line in open(txt):
        m = GAME.match(line)
        if not m:
            continue
        g = int(m.group(1))
        if only is not None and g != only:
            continue
        pts = gs[g] if g < len(gs) else []
        print(f"# game {g} A={m.group(2)} winner={m.group(3)}")
        print("  " + " ".join(f"{mv}:{100 - w:.0f}" for mv, _, w in pts))


if __name__ == "__main__":
    main()
