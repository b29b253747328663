#!/usr/bin/env python3
"""For each sharp drop (drops.py's list, read from stdin as
"SGF MOVE_BEFORE MOVE_AFTER COLOUR" lines), GNU Go's dragon statuses in the
position before Korvi's move and in the one after the opponent's reply:
Korvi's dragons of 3 stones or more that went from alive to critical or
dead, and the opponent's that went the other way."""
from referee import Referee
import sys

referee = Referee()


def ask(cmd):
    return "\n".join(referee.ask(cmd))


def statuses(sgf, move):
    ask(f"loadsgf {sgf} {move}")
    dr = ask("dragon_stones").lstrip("= ").splitlines()
    res = {}
    for d in dr:
        stones = d.split()
        if not stones:
            continue
        colour = ask(f"color {stones[0]}").lstrip("= ").strip()
        st = ask(f"dragon_status {stones[0]}").lstrip("= ").split()[0]
        for s in stones:
            res[s] = (colour, st, len(stones))
    return res


for line in sys.stdin:
    sgf, before, after, col = line.split()
    mine = "black" if col == "B" else "white"
    a, b = statuses(sgf, int(before)), statuses(sgf, int(after))
    lost, won = set(), set()
    for s, (c, st, n) in a.items():
        if s not in b:
            if c == mine and n >= 3:
                lost.add((n, "captured", s))
            continue
        c2, st2, n2 = b[s]
        if c == mine and st == "alive" and st2 in ("critical", "dead") and n2 >= 3:
            lost.add((n2, st2, s))
        if c != mine and st in ("critical", "dead") and st2 == "alive" and n2 >= 3:
            won.add((n2, st2, s))
    fmt = lambda S: ", ".join(f"{s}({n} {st})" for n, st, s in sorted(S, reverse=True)[:3]) or "-"
    print(f"{sgf.split('strength/')[-1]} {before}->{after}: Korvi's groups worse: {fmt(lost)}; "
          f"opponent's better: {fmt(won)}", flush=True)
ask("quit")
