#!/bin/sh
# Playout speed, old (main) and new policy, interleaved, one thread, from
# the empty board; 19x19 and 9x9, 3 s per run, 5 rounds.
cd "$(dirname "$0")"
for round in 1 2 3 4 5; do
  for size in 19 9; do
    for v in main new; do
      printf '%s size %s round %s: ' $v $size $round
      bin/playout_bench_$v $size 3 1 | tr '\n' ' '
      echo
    done
  done
done
