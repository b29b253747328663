#!/usr/bin/env python3
"""GNU Go's estimate_score every STEP moves of the given SGF files (the
position before that move), as "file move estimate" lines.

    gnugo_estimates.py STEP SGF...
"""
import re
import subprocess
import sys

step, files = int(sys.argv[1]), sys.argv[2:]
g = subprocess.Popen(["/usr/games/gnugo", "--mode", "gtp", "--chinese-rules"], stdin=subprocess.PIPE,
                     stdout=subprocess.PIPE, text=True, bufsize=1)


def ask(cmd):
    g.stdin.write(cmd + "\n")
    g.stdin.flush()
    out = []
    while True:
        line = g.stdout.readline()
        if line.strip() == "" and out:
            return " ".join(out)
        if line.strip():
            out.append(line.strip())


for f in files:
    n = len(re.findall(r";[BW]\[", open(f).read()))
    for m in list(range(step, n + 1, step)) + [n + 1]:
        ask(f"loadsgf {f} {m}")
        est = ask("estimate_score")
        m_ = re.match(r"= ([BW])\+([\d.]+)", est)
        val = (1 if m_.group(1) == "B" else -1) * float(m_.group(2)) if m_ else float("nan")
        print(f, m, val, flush=True)
ask("quit")
