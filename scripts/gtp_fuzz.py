#!/usr/bin/env python3
"""Random and hostile GTP lines against a running engine.

    scripts/gtp_fuzz.py BINARY [--lines N] [--seed S] [--sgf-dir DIR] [--ponder]
                         [--stderr FILE]

Runs BINARY -g --noponder --playouts 20 --threads 2 --nonets (--ponder:
without --noponder, so that every genmove and time_left ponders, and with
up to 50 ms before the marker, so that pondering runs until it arrives) and sends N
random lines. After every line a marker command (an id of its own) is sent;
the replies before the marker's reply are the line's replies, so a line that
gets two replies, or a process that dies or hangs, is caught at that line.
Exits 1 on the first fault, printing the last lines sent.
"""

import argparse
import os
import random
import re
import select
import subprocess
import sys
import time

# The commands come from the dispatcher's table, the one list of them.
TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gtp", "gtp_dispatch.cpp")
# Left out: quit (it would end the run), pn (its search takes minutes on a
# full board by design), bench and auto (long runs), and the offline tools,
# which read and write files in the working folder or need the network.
LEFT_OUT = {"quit", "pn", "bench", "auto", "tune", "genetune", "genesplit", "nettune",
            "netbench", "predict", "bookgen"}


def table_commands(path=TABLE):
    """The names of the rows of the dispatcher's table, each once, in order."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.find("const CommandEntry kCommands[] = {")
    end = text.find("\n};", start)
    if start < 0 or end < 0:
        sys.exit("gtp_fuzz: no command table in %s" % path)
    names = []
    for name in re.findall(r'^\s*\{"([^"]+)", Match::', text[start:end], re.MULTILINE):
        if name not in names:
            names.append(name)
    missing = LEFT_OUT - set(names)
    if "play" not in names or missing:
        sys.exit("gtp_fuzz: the table in %s lacks %s" % (path, sorted(missing) or "play"))
    return [n for n in names if n not in LEFT_OUT]


WORDS = ["b", "w", "black", "white", "B", "WHITE", "pass", "PASS", "resign",
         "alive", "dead", "seki", "none", "absolute", "canadian", "byoyomi",
         "a1", "t19", "z25", "i5", "A1", "Z26", "aa", "a", "a0", "a-1", "a99999999999",
         "j10", "e5", "c3", "b2", "y25", "", "#", "=", "?"]
NUMBERS = ["0", "1", "2", "-1", "-2147483648", "2147483647", "2147483648",
           "99999999999999999999", "nan", "NaN", "inf", "-inf", "1e39", "1e-45",
           "3.5", "-0", "0x10", "007", "19", "25", "26", "9", "13", "5", "3"]
HIGH = ["\xff", "\x80abc", "\xc3\xa9", "\xe2\x80\x8b", "\x00", "\x01", "\x7f", "\t", "\r"]


def token(rng):
    r = rng.random()
    if r < 0.45:
        return rng.choice(WORDS)
    if r < 0.85:
        return rng.choice(NUMBERS)
    if r < 0.95:
        return rng.choice(HIGH) + rng.choice(WORDS)
    return "x" * rng.choice([1, 100, 5000, 70000])


def random_line(rng, commands, sgf_files):
    r = rng.random()
    if r < 0.05:
        return "".join(chr(rng.choice([c for c in range(256) if c != 10])) for _ in range(rng.randrange(1, 40)))
    if r < 0.10:
        return "boardsize %d" % rng.randrange(2, 26)
    name = rng.choice(commands)
    if name == "loadsgf" and sgf_files and rng.random() < 0.8:
        args = [rng.choice(sgf_files)] + [token(rng) for _ in range(rng.randrange(0, 2))]
    else:
        args = [token(rng) for _ in range(rng.randrange(0, 4))]
    prefix = str(rng.randrange(0, 1000)) + " " if rng.random() < 0.2 else ""
    return prefix + " ".join([name] + args)


class Engine:
    def __init__(self, binary, ponder, stderr):
        flags = ["--playouts", "20", "--threads", "2", "--nonets"]
        if not ponder:
            flags.append("--noponder")
        self.proc = subprocess.Popen(
            [binary, "-g"] + flags,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=stderr)
        self.buffer = b""

    def send(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def read_until(self, marker, timeout):
        deadline = time.time() + timeout
        fd = self.proc.stdout.fileno()
        while marker not in self.buffer:
            left = deadline - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    return None
                self.buffer += chunk
        end = self.buffer.index(marker) + len(marker)
        out, self.buffer = self.buffer[:end], self.buffer[end:]
        return out


def replies_in(text):
    # Replies are blocks ended by an empty line, each starting with = or ?.
    blocks = [b for b in text.split(b"\n\n") if b.strip()]
    return [b for b in blocks if b[:1] in (b"=", b"?")]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("--lines", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--sgf-dir", default="")
    ap.add_argument("--ponder", action="store_true")
    ap.add_argument("--stderr", default=os.devnull, help="file for the engine's standard error")
    a = ap.parse_args()
    rng = random.Random(a.seed)
    commands = table_commands()
    sgf_files = []
    if a.sgf_dir:
        for root, _, files in os.walk(a.sgf_dir):
            sgf_files += [os.path.join(root, f) for f in files]
    engine = Engine(a.binary, a.ponder, open(a.stderr, "wb"))
    recent = []
    for i in range(a.lines):
        line = random_line(rng, commands, sgf_files)
        if line.strip().lower() in ("quit", "exit") or "quit" in line.lower() or "exit" in line.lower():
            continue
        recent = (recent + [line])[-20:]
        marker_id = 900000000 + i
        try:
            engine.send(line.encode("latin-1") + b"\n")
            if a.ponder:
                # Let a search or pondering get going before the next line.
                time.sleep(rng.random() * 0.05)
            engine.send(b"%d name\n" % marker_id)
        except BrokenPipeError:
            print("engine died at line %d" % i)
            print("\n".join(repr(l[:200]) for l in recent))
            return 1
        out = engine.read_until(b"=%d Korvi\n\n" % marker_id, 60)
        if out is None:
            alive = engine.proc.poll() is None
            print("line %d: no marker reply (%s)" % (i, "hung" if alive else "died rc=%s" % engine.proc.returncode))
            print("\n".join(repr(l[:200]) for l in recent))
            return 1
        replies = replies_in(out)
        if len(replies) > 2:
            print("line %d: %d replies" % (i, len(replies) - 1))
            print("\n".join(repr(l[:200]) for l in recent))
            print(out.decode("latin-1"))
            return 1
    engine.send(b"quit\n")
    engine.proc.wait(10)
    print("%d lines, no fault" % a.lines)
    return 0


if __name__ == "__main__":
    sys.exit(main())
