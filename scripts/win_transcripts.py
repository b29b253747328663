#!/usr/bin/env python3
"""Runs the GTP transcripts of tests/transcripts/ against korvi_win.exe under
wine, the way tests/gtp_transcript_test.cpp runs them against korvi_cpu (see
its header for the file format): input from a file, exact standard output
(line ends CR LF on Windows, compared as LF), standard error contents and
exit status.

  scripts/win_transcripts.py EXE [CASE-SUBSTRING...]

Cases for the other programs (program: opencl) are left out, and so are the
cases listed in SKIP, which depend on something the Windows program does not
have under wine. Exits 1 when any case fails."""

import os
import re
import subprocess
import sys
import tempfile
import time

SRC = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# name -> why it cannot match under wine.
SKIP = {
    "play_loadsgf_file_name_keeps_its_case":
        "Windows file names are case-insensitive: mixedcase.sgf opens MixedCase.SGF",
}


def unescape(s):
    out, i = [], 0
    while i < len(s):
        c = s[i]
        if c != "\\" or i + 1 == len(s):
            out.append(c)
            i += 1
            continue
        n = s[i + 1]
        i += 2
        if n == "t":
            out.append("\t")
        elif n == "r":
            out.append("\r")
        elif n == "n":
            out.append("\n")
        elif n == "s":
            out.append(" ")
        elif n == "\\":
            out.append("\\")
        elif n == "x":
            out.append(chr(int(s[i:i + 2], 16)))
            i += 2
        else:
            out.append("\\" + n)
    return "".join(out)


def with_source_dir(s):
    # Wine's drive Z: is the Linux root.
    return s.replace("{src}", "Z:" + SRC)


def load(path):
    cases = []
    stem = os.path.splitext(os.path.basename(path))[0]
    for line in open(path, encoding="utf-8").read().split("\n"):
        if line.startswith("### "):
            cases.append(dict(name=re.sub(r"[^A-Za-z0-9]", "_", stem + "_" + line[4:]),
                              args=[], opencl=False, input="", out="", has=[], lacks=[],
                              status=0))
            continue
        if not cases:
            continue
        c = cases[-1]
        if line.startswith("args:"):
            c["args"] = line[5:].split()
        elif line == "program: opencl":
            c["opencl"] = True
        elif line.startswith(">> "):
            c["input"] += with_source_dir(unescape(line[3:]))
        elif line.startswith("> "):
            c["input"] += with_source_dir(unescape(line[2:])) + "\n"
        elif line == ">":
            c["input"] += "\n"
        elif line.startswith("<<"):
            c["out"] += unescape(line[2:])
        elif line.startswith("<"):
            c["out"] += unescape(line[1:]) + "\n"
        elif line.startswith("!~ "):
            c["lacks"].append(unescape(line[3:]))
        elif line.startswith("! "):
            c["has"].append(unescape(line[2:]))
        elif line.startswith("status:"):
            c["status"] = int(line[7:])
    return cases


def run(exe, case):
    status, out, err = run_once(exe, case)
    for _ in range(2):
        if not wine_failed(out, err):
            break
        print("note: %s: wine failed to run it (status %d), run again" % (case["name"], status))
        status, out, err = run_once(exe, case)
    return check(case, status, out, err)


def wine_failed(out, err):
    # The program always writes its start-up lines: with nothing at all, wine
    # failed to start it; a lost connection to the wineserver kills the
    # program mid-run (both seen on loaded machines).
    return not out and (not err or "wine client error" in err)


def run_once(exe, case):
    # Files, not pipes: a wineserver started by the run inherits the streams
    # and would hold pipes open for seconds after the program has ended.
    with tempfile.TemporaryDirectory() as tmp:
        paths = [os.path.join(tmp, n) for n in ("in", "out", "err")]
        with open(paths[0], "wb") as f:
            f.write(case["input"].encode("latin-1"))
        with open(paths[0], "rb") as i, open(paths[1], "wb") as o, open(paths[2], "wb") as e:
            status = subprocess.run(["wine", exe] + case["args"], stdin=i, stdout=o, stderr=e,
                                    timeout=300).returncode
        out, err = (open(p, "rb").read().decode("latin-1").replace("\r\n", "\n")
                    for p in paths[1:])
    return status, out, err


def check(case, status, out, err):
    problems = []
    if status != case["status"]:
        problems.append("status %d, expected %d" % (status, case["status"]))
    if out != case["out"]:
        problems.append("stdout differs:\n--- expected\n%s--- got\n%s" % (case["out"], out))
    for s in case["has"]:
        if s not in err:
            problems.append("stderr lacks: " + s)
    for s in case["lacks"]:
        if s in err:
            problems.append("stderr has: " + s)
    if problems:
        problems.append("stderr ends:\n" + err[-600:])
    return problems


def main():
    exe, wanted = sys.argv[1], sys.argv[2:]
    directory = os.path.join(SRC, "tests", "transcripts")
    cases = []
    for name in sorted(os.listdir(directory)):
        if name.endswith(".txt"):
            cases += load(os.path.join(directory, name))
    failed = passed = skipped = 0
    for case in cases:
        if wanted and not any(w in case["name"] for w in wanted):
            continue
        if case["opencl"] or case["name"] in SKIP:
            skipped += 1
            continue
        started = time.monotonic()
        problems = run(exe, case)
        seconds = time.monotonic() - started
        if seconds > float(os.environ.get("KORVI_SLOW_SECONDS", "10")):
            print("slow %s: %.0f s" % (case["name"], seconds))
        if problems:
            failed += 1
            print("FAIL %s\n  %s" % (case["name"], "\n  ".join(problems)))
        else:
            passed += 1
    print("win_transcripts: %d passed, %d failed, %d skipped" % (passed, failed, skipped))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
