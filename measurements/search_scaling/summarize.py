#!/usr/bin/env python3
"""Ranges over the repeated runs of an interleaved session file:
   summarize.py interleaved_sessionN.txt"""
import collections
import re
import sys

rows = collections.defaultdict(list)
which = None
for line in open(sys.argv[1]):
    m = re.match(r'### (before|main|after) run', line)
    if m:
        which = m.group(1)
        continue
    m = re.match(r'\s*(\d+x\d+)\s+(no network|network)\s+threads\s+(\d+):\s+(\d+) simulations/s \(\s*([\d.]+)x\),'
                 r'\s+(\d+) per processor s \(\s*(\d+)%\)(?:; process\s+(\d+))?', line)
    if m and which:
        rows[(m.group(1), m.group(2), int(m.group(3)), which)].append(
            [int(m.group(4)), float(m.group(5)), int(m.group(6)), int(m.group(7)), int(m.group(8) or 0)])


def span(values, fmt):
    lo, hi = min(values), max(values)
    return fmt % lo if lo == hi else (fmt + '-' + fmt) % (lo, hi)


print('board  network     threads  version  simulations/s    vs 1 thread   per processor s  vs 1 thread  process per processor s')
for key in sorted(rows, key=lambda k: (k[0] != '9x9', k[1], k[2], k[3] != 'before')):
    v = rows[key]
    cols = list(zip(*v))
    print('%-6s %-11s %7d  %-7s  %-15s  %-12s  %-15s  %-11s  %s' % (
        key[0], key[1], key[2], key[3], span(cols[0], '%d'), span(cols[1], '%.2fx'), span(cols[2], '%d'),
        span(cols[3], '%d%%'), span(cols[4], '%d') if max(cols[4]) else '-'))
