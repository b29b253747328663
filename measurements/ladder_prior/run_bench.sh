#!/bin/sh
# Search speed before and after the ladder damp, alternating, one thread:
# 19x19 without the network and with it, 10 s a run, three rounds.
#   sh run_bench.sh NEW_BENCH OLD_BENCH > bench.txt
for round in 1 2 3; do
    for nets in 0 1; do
        for build in old new; do
            bin=$1
            [ "$build" = old ] && bin=$2
            echo "round $round nets $nets $build: $("$bin" 19 10 "$nets" 1 2>/dev/null | tr '\n' ' ')"
        done
    done
done
