#!/bin/sh
# Search speed (simulations per second, feature priors, no network), main and
# new interleaved, one thread, 9x9 and 19x19 for 3 s, 4 rounds.
cd "$(dirname "$0")"
for round in 1 2 3 4; do
  for size in 9 19; do
    for v in main new; do
      echo "== $v size $size round $round"
      OPENBLAS_NUM_THREADS=1 bin/bench_search_$v $size 3 0 1
    done
  done
done
