#!/usr/bin/env python3
"""GNU Go's estimate_score every STEP moves of the given SGF files (the
position before that move), as "file move estimate" lines.

    gnugo_estimates.py STEP SGF...
"""
import re
from referee import Referee
import sys

step, files = int(sys.argv[1]), sys.argv[2:]
referee = Referee()


def ask(cmd):
    return " ".join(referee.ask(cmd))


for f in files:
    n = len(re.findall(r";[BW]\[", open(f).read()))
    for m in list(range(step, n + 1, step)) + [n + 1]:
        ask(f"loadsgf {f} {m}")
        est = ask("estimate_score")
        m_ = re.match(r"= ([BW])\+([\d.]+)", est)
        val = (1 if m_.group(1) == "B" else -1) * float(m_.group(2)) if m_ else float("nan")
        print(f, m, val, flush=True)
ask("quit")
