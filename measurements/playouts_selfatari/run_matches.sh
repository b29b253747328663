#!/bin/sh
# Adoption matches: the branch (korvi_cpu_new, issue-17-playout) against main
# (korvi_cpu_main, main at 2b13350), both built Release and copied to bin/.
# Waits for the go-ahead file (or 01:35 UTC), then runs four 9x9 matches of
# 12 games and four 19x19 matches of 6 games at once. Run from this folder.
cd "$(dirname "$0")"
while [ ! -f /work/wt/GO_MATCHES ] && [ "$(date -u +%H%M)" -lt 0135 ]; do sleep 30; done
date -u > started.txt
M=${MATCH:-/work/shared/tools/match.py}
NEW="env OPENBLAS_NUM_THREADS=1 bin/korvi_cpu_new -g -t 2 --noponder"
OLD="env OPENBLAS_NUM_THREADS=1 bin/korvi_cpu_main -g -t 2 --noponder"
for i in a b c d; do
  python3 $M --black "$NEW" --white "$OLD" --name-a new --name-b main \
    --games 12 --size 9 --komi 7.5 --main-time 60 --byo-time 5 --byo-stones 5 \
    --sgf-dir sgf9_$i > match9_$i.log 2>&1 &
done
for i in a b c d; do
  python3 $M --black "$NEW" --white "$OLD" --name-a new --name-b main \
    --games 6 --size 19 --komi 7.5 --main-time 120 --byo-time 10 --byo-stones 5 \
    --sgf-dir sgf19_$i > match19_$i.log 2>&1 &
done
wait
date -u > finished.txt
