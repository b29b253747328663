#!/bin/sh
# Before/after benchmarks of the processor back end, interleaved so that the
# load of the shared machine falls on both alike; even rounds run "after"
# first. BEFORE and AFTER are build folders of the previous commit and of
# this branch.
#   sh measurements/issue16/run_benchmarks.sh BEFORE AFTER ROUNDS > OUT 2>&1
BEFORE=$1
AFTER=$2
ROUNDS=${3:-3}
for round in $(seq 1 "$ROUNDS"); do
  if [ $((round % 2)) = 0 ]; then ORDER="after before"; else ORDER="before after"; fi
  for side in $ORDER; do
    if [ $side = before ]; then B=$BEFORE; else B=$AFTER; fi
    echo "=== round $round $side: korvi_bench_network 5 1 4 8 14 ($(date -u +%H:%M:%S), load $(cut -d' ' -f1 /proc/loadavg))"
    "$B/network/bench/korvi_bench_network" 5 1 4 8 14
  done
  for side in $ORDER; do
    if [ $side = before ]; then B=$BEFORE; else B=$AFTER; fi
    echo "=== round $round $side: korvi_bench_search 19 10 1 1 4 ($(date -u +%H:%M:%S), load $(cut -d' ' -f1 /proc/loadavg))"
    "$B/search/bench/korvi_bench_search" 19 10 1 1 4 2>/dev/null
  done
done
