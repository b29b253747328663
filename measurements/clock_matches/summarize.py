#!/usr/bin/env python3
"""Per-match summary from Korvi's standard error logs (NAME/a.log, and
NAME/b.log when engine B is Korvi too): searched moves, median visits per
searched move, and how the move times compare with the budgets.

    python3 summarize.py [--moves] DIR...   (each DIR holds NAME.txt and NAME/)

--moves also writes NAME.moves.tsv: one line per searched move of Korvi
(log, budget, search stop, move done in cs, visits), small enough to keep
where the logs are not.

Without the logs (they are not kept in the repository) it reads
NAME.moves.tsv instead. A searched move is one "Time: budget ..." line; its visits are those of the
"N visits, M nodes, V vps" line before it (a search shorter than 1 cs prints
none: counted as 1). Book moves are not searched and not counted.
"""
import glob
import os
import re
import statistics
import sys

TIME = re.compile(r"^Time: budget (-?\d+) cs, search stopped at (\d+) cs, move done at (\d+) cs")
KEEP = ("budget", "stopped", "done", "visits")
VPS = re.compile(r"^(\d+) visits, \d+ nodes, \d+ vps$")


def moves_of(log):
    out, visits = [], None
    for line in open(log, errors="replace"):
        line = line.rstrip("\n")
        m = VPS.match(line)
        if m:
            visits = int(m.group(1))
            continue
        m = TIME.match(line)
        if m:
            budget, stopped, done = map(int, m.groups())
            out.append((budget, done, visits if visits is not None else 1, stopped))
            visits = None
    return out


def main():
    args = sys.argv[1:]
    write_moves = bool(args) and args[0] == "--moves"
    if write_moves:
        args = args[1:]
    for d in args:
        for cmd in sorted(glob.glob(os.path.join(d, "*.cmd"))):
            name = cmd[:-4]
            txt = name + ".txt"
            lines = open(txt).read().strip().splitlines()
            games = [l for l in lines if l.startswith("game ")]
            time_losses = [l for l in games if "(time)" in l]
            summary = lines[-1] if lines and lines[-1].startswith("A ") else "(running)"
            moves, rows = [], []
            kept = name + ".moves.tsv"
            have_logs = os.path.exists(os.path.join(name, "a.log"))
            if not have_logs and os.path.exists(kept):
                for line in open(kept).read().splitlines()[1:]:
                    _, b, st, dn, v = line.split("\t")
                    moves.append((int(b), int(dn), int(v), int(st)))
            for log in ("a.log", "b.log") if have_logs else ():
                p = os.path.join(name, log)
                if os.path.exists(p) and (log == "a.log" or "self_" in os.path.basename(name)):
                    these = moves_of(p)
                    moves += these
                    rows += [f"{log[0]}\t{b}\t{st}\t{dn}\t{v}" for b, dn, v, st in these]
            if write_moves and rows:
                with open(name + ".moves.tsv", "w") as f:
                    f.write("engine\t" + "\t".join(KEEP) + "\n" + "\n".join(rows) + "\n")
            if not moves:
                print(f"{os.path.basename(name)}: no searched moves yet")
                continue
            visits = [m[2] for m in moves]
            over = [m[1] - m[0] for m in moves if m[1] > m[0]]
            print(f"{os.path.basename(name)}: {len(games)} games, {summary}; "
                  f"lost on time: {len(time_losses)} ({'; '.join(time_losses) or 'none'})")
            print(f"  Korvi: {len(moves)} searched moves, median visits {statistics.median(visits):.0f}, "
                  f"mean budget {statistics.mean(m[0] for m in moves):.0f} cs, "
                  f"mean move {statistics.mean(m[1] for m in moves):.0f} cs, "
                  f"{len(over)} moves over budget (at most {max(over) if over else 0} cs)")


if __name__ == "__main__":
    main()
