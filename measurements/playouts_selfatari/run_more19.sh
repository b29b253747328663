#!/bin/sh
# More 19x19 games of the first variant (korvi_cpu_new) against main, started
# after the first batch: four matches of 4 games. Run from this folder.
cd "$(dirname "$0")"
M=${MATCH:-/work/shared/tools/match.py}
NEW="env OPENBLAS_NUM_THREADS=1 bin/korvi_cpu_new -g -t 2 --noponder"
OLD="env OPENBLAS_NUM_THREADS=1 bin/korvi_cpu_main -g -t 2 --noponder"
for i in e f g h; do
  python3 $M --black "$NEW" --white "$OLD" --name-a new --name-b main \
    --games 4 --size 19 --komi 7.5 --main-time 120 --byo-time 10 --byo-stones 5 \
    --sgf-dir sgf19_$i > match19_$i.log 2>&1 &
done
wait
