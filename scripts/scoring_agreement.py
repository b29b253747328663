#!/usr/bin/env python3
"""Compare korvi's end-of-game scoring with GNU Go's on finished games.

    scoring_agreement.py --korvi "build/korvi_cpu -g -t 2" \
        [--gnugo "/usr/games/gnugo --mode gtp --chinese-rules"] SGF_OR_DIR...

Every record whose main line ends with two passes in a row is replayed
move by move into both programs (boardsize, clear_board, komi, play ...),
which are then asked final_score and final_status_list dead. Records that
end otherwise (resignation, time, a move limit) are skipped and counted.

Prints one line per game (scores, dead stones each side named, the stones
they disagree on) and a summary: the share of games with the same winner,
the share of the stones on the final boards (GNU Go's list_stones) that
both call dead or both call alive, and the share of the dead stones named by
either that both name. Exit status 1 when an engine fails.
"""
import argparse
import os
import re
import shlex
import subprocess
import sys

LETTERS = "ABCDEFGHJKLMNOPQRSTUVWXYZ"


class Gtp:
    def __init__(self, cmd):
        self.cmd = cmd
        self.proc = subprocess.Popen(shlex.split(cmd), stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, bufsize=1)

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if line == "":
                raise RuntimeError(f"{self.cmd}: no reply to {command!r}")
            line = line.rstrip("\r\n")
            if line == "":
                if lines:
                    break
                # An empty line before a reply belongs to no command: a
                # framing fault of the engine, not something to skip.
                raise RuntimeError(f"{self.cmd}: empty line before the reply to {command!r}")
            lines.append(line)
        head = lines[0]
        if not head.startswith("="):
            raise RuntimeError(f"{self.cmd}: {command!r} -> {' '.join(lines)}")
        lines[0] = head[1:].lstrip("0123456789").strip()
        return "\n".join(lines).strip()

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
            self.proc.wait(timeout=10)
        except Exception:
            self.proc.kill()


def read_record(path):
    """Size, komi and the main line's moves [(colour, vertex text)]."""
    text = open(path, encoding="utf-8", errors="replace").read()
    size = int(re.search(r"SZ\[(\d+)\]", text).group(1)) if "SZ[" in text else 19
    km = re.search(r"KM\[([^\]]*)\]", text)
    komi = float(km.group(1)) if km else 7.5
    moves = []
    for colour, point in re.findall(r";\s*([BW])\[([a-z]{0,2})\]", text):
        if point == "" or (point == "tt" and size <= 19):
            moves.append((colour.lower(), "pass"))
        else:
            x = ord(point[0]) - ord("a")
            y = size - (ord(point[1]) - ord("a"))
            moves.append((colour.lower(), f"{LETTERS[x]}{y}"))
    return size, komi, moves


def stones_of(reply):
    return {v.upper() for v in reply.split()}


def winner(score):
    s = score.strip().upper()
    return "B" if s.startswith("B+") else "W" if s.startswith("W+") else "0"


def ask(engine, size, komi, moves):
    engine.send(f"boardsize {size}")
    engine.send("clear_board")
    engine.send(f"komi {komi}")
    for colour, vertex in moves:
        engine.send(f"play {colour} {vertex}")
    score = engine.send("final_score")
    dead = stones_of(engine.send("final_status_list dead"))
    return score, dead


def records(paths):
    for p in paths:
        if os.path.isdir(p):
            for name in sorted(os.listdir(p)):
                if name.endswith(".sgf"):
                    yield os.path.join(p, name)
        else:
            yield p


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--korvi", required=True, help="korvi command line")
    ap.add_argument("--gnugo", default="/usr/games/gnugo --mode gtp --chinese-rules")
    ap.add_argument("paths", nargs="+", help="SGF files or folders of them")
    args = ap.parse_args()

    korvi, gnugo = Gtp(args.korvi), Gtp(args.gnugo)
    games = same_winner = skipped = 0
    stones = same_status = 0
    dead_both = dead_either = 0
    differing = []
    try:
        for path in records(args.paths):
            size, komi, moves = read_record(path)
            if len(moves) < 2 or moves[-1][1] != "pass" or moves[-2][1] != "pass":
                skipped += 1
                continue
            k_score, k_dead = ask(korvi, size, komi, moves)
            g_score, g_dead = ask(gnugo, size, komi, moves)
            on_board = stones_of(gnugo.send("list_stones black")) | \
                stones_of(gnugo.send("list_stones white"))
            disagree = sorted(k_dead ^ g_dead)
            games += 1
            same = winner(k_score) == winner(g_score)
            same_winner += same
            stones += len(on_board)
            same_status += len(on_board - set(disagree))
            dead_both += len(k_dead & g_dead)
            dead_either += len(k_dead | g_dead)
            name = os.path.relpath(path)
            line = (f"{name}: size {size} moves {len(moves)} korvi {k_score} gnugo {g_score}"
                    f" dead korvi {len(k_dead)} gnugo {len(g_dead)} of {len(on_board)}")
            if disagree:
                only_k = sorted(k_dead - g_dead)
                only_g = sorted(g_dead - k_dead)
                line += f" | only korvi: {' '.join(only_k) or '-'} | only gnugo: {' '.join(only_g) or '-'}"
            if not same or disagree:
                differing.append(name)
            print(("" if same else "WINNER DIFFERS ") + line, flush=True)
    except RuntimeError as err:
        print(f"error: {err}", file=sys.stderr)
        return 1
    finally:
        korvi.close()
        gnugo.close()

    print(f"{games} games played to two passes ({skipped} records skipped)")
    if games:
        print(f"same winner: {same_winner}/{games} = {100.0 * same_winner / games:.1f}%")
    if stones:
        print(f"same status: {same_status}/{stones} stones = {100.0 * same_status / stones:.1f}%")
    if dead_either:
        print(f"dead stones named by both: {dead_both}/{dead_either} named by either"
              f" = {100.0 * dead_both / dead_either:.1f}%")
    if differing:
        print("games that differ: " + " ".join(differing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
