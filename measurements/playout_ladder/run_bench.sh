#!/bin/sh
# Playout speed of several binaries in one run, alternating them: three
# runs of the bench command each, on 19x19 and then on 9x9, one thread.
# Usage: sh run_bench.sh BINARY... > bench.log 2>&1
for size in 19 9; do
    for run in 1 2 3; do
        for bin in "$@"; do
            echo "== size $size run $run $bin"
            printf 'boardsize %s\nbench\nquit\n' "$size" | "$bin" -g --noponder -t 1 2>&1 |
                grep -E 'g/s|Avg Len'
        done
    done
done
