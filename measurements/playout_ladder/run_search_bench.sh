#!/bin/sh
# Search speed (feature priors, one thread, 3 s a move search from the empty
# board) of several binaries, alternating, three rounds on 9x9 and 19x19.
# Usage: sh run_search_bench.sh BENCH_SEARCH_BINARY... > search_bench.log 2>&1
for size in 9 19; do
    for run in 1 2 3; do
        for bin in "$@"; do
            echo "== size $size run $run $bin"
            "$bin" "$size" 3 0 1 2>&1 | grep '^size'
        done
    done
done
