#!/usr/bin/env python3
"""Split Korvi's standard error of a match (a.log) into per-move records,
matched to the games of the match's .txt and .sgf/ records.

    parse_logs.py MATCH_TXT SGF_DIR A_LOG [--game N] [--csv]

Each record: the game, the move number, Korvi's colour, the move played
(from the SGF; "resign" for a resignation), the best child's winrate and
visits, the root's visits, the budget and stop/done times in cs, the
early-exit reason, and the root table (top children).
"""
import argparse
import os
import re
import sys

ROW = re.compile(r"^\s*(\S+) ->\s+(\d+) \(U: *(-?[\d.]+|nan|-nan)%\) \(R: *(-?[\d.]+|nan|-nan)%: *(\d+)\) \(N: *([\d.]+)%\) PV: (.*)$")
SUMMARY = re.compile(r"^(\d+) visits, score *(-?[\d.]+|nan|-nan)% \(from *(-?[\d.]+|nan|-nan)%\) PV: (.*)$")
TOTAL = re.compile(r"^(\d+) visits, (\d+) nodes, (\d+) vps")
TIME = re.compile(r"^Time: budget (-?\d+) cs, search stopped at (\d+) cs, move done at (\d+) cs, root priors: (\w+) \((\d+) network passes\)")
BOOK = re.compile(r"^\d+ book moves, \d+ total positions")
MC = re.compile(r"^MC winrate=([\d.]+) score=([BW])\+([\d.]+)")
EXIT = re.compile(r"^Allowing early exit: (.*)$")
GAME = re.compile(r"^game (\d+): A=([BW]) winner=(\S+) moves=(\d+) \((.*?)\)")


def read_records(path):
    recs, cur = [], {"rows": [], "notes": []}
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if BOOK.match(line):
                cur["book"] = True
                recs.append(cur)
                cur = {"rows": [], "notes": []}
                continue
            m = ROW.match(line)
            if m:
                if "summary" in cur:  # a second table: start over (not expected)
                    cur["notes"].append("second table")
                cur["rows"].append((m.group(1), int(m.group(2)), float(m.group(3)),
                                    float(m.group(4)), int(m.group(5)), float(m.group(6)),
                                    m.group(7).strip()))
                continue
            m = SUMMARY.match(line)
            if m:
                cur["summary"] = (int(m.group(1)), float(m.group(2)), float(m.group(3)), m.group(4).strip())
                continue
            m = TOTAL.match(line)
            if m:
                cur["total"] = (int(m.group(1)), int(m.group(2)), int(m.group(3)))
                continue
            m = MC.match(line)
            if m:
                cur["mc"] = (float(m.group(1)), (1 if m.group(2) == "B" else -1) * float(m.group(3)))
                continue
            m = EXIT.match(line)
            if m:
                cur["exit"] = m.group(1)
                continue
            m = TIME.match(line)
            if m:
                cur["time"] = tuple(int(m.group(i)) for i in (1, 2, 3)) + (m.group(4), int(m.group(5)))
                recs.append(cur)
                cur = {"rows": [], "notes": []}
                continue
            if line.startswith("Nodes:") or not line.strip() or line.startswith("===="):
                continue
            cur["notes"].append(line)
    return recs


def sgf_moves(path):
    text = open(path).read()
    return re.findall(r";([BW])\[([a-z]*)\]", text)


def point_text(p, size=19):
    if not p:
        return "pass"
    letters = "abcdefghjklmnopqrstuvwxyz"
    return letters["abcdefghijklmnopqrstuvwxyz".index(p[0])] + str(size - "abcdefghijklmnopqrstuvwxyz".index(p[1]))


def games(match_txt, sgf_dir, a_log):
    recs = read_records(a_log)
    out, i = [], 0
    for line in open(match_txt):
        m = GAME.match(line)
        if not m:
            continue
        g, a_col, winner, n, reason = int(m.group(1)), m.group(2), m.group(3), int(m.group(4)), m.group(5)
        mv = sgf_moves(os.path.join(sgf_dir, f"game{g:04d}.sgf"))
        mine = [(k + 1, p) for k, (c, p) in enumerate(mv) if c == a_col]
        if reason == "resign" and winner == "B" and len(mv) % 2 == (0 if a_col == "B" else 1):
            mine.append((len(mv) + 1, "resign"))
        moves = []
        for num, p in mine:
            if i >= len(recs):
                break
            r = recs[i]
            i += 1
            r["move_number"] = num
            r["played"] = p if p == "resign" else point_text(p)
            moves.append(r)
        out.append({"game": g, "colour": a_col, "winner": winner, "moves": n, "reason": reason,
                    "records": moves, "sgf": mv})
    if i != len(recs):
        sys.stderr.write(f"warning: {len(recs) - i} records left over in {a_log}\n")
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("txt")
    ap.add_argument("sgf_dir")
    ap.add_argument("log")
    ap.add_argument("--game", type=int)
    args = ap.parse_args()
    for g in games(args.txt, args.sgf_dir, args.log):
        if args.game is not None and g["game"] != args.game:
            continue
        print(f"# game {g['game']} A={g['colour']} winner={g['winner']} moves={g['moves']} {g['reason']}")
        for r in g["records"]:
            if r.get("book"):
                print(f"{r['move_number']:4d} {r['played']:>6} book")
                continue
            s = r.get("summary", (0, float('nan'), float('nan'), ""))
            t = r.get("time", (0, 0, 0, "?", 0))
            tot = r.get("total", (0, 0, 0))
            first = r["rows"][0][0] if r["rows"] else "-"
            flag = "" if first == r["played"] else f" (first {first})"
            ex = r.get("exit", "")
            print(f"{r['move_number']:4d} {r['played']:>6} w={s[1]:6.2f} root={s[2]:6.2f} v1={s[0]:6d} "
                  f"vis={tot[0]:6d} bud={t[0]:4d} stop={t[1]:4d} done={t[2]:4d} {t[3][0]}{t[4]}{flag} {ex} "
                  f"{' | '.join(r['notes'])}")


if __name__ == "__main__":
    main()
