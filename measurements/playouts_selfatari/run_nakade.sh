#!/bin/sh
# Second variant: as korvi_cpu_new, but a self-atari of three to five stones
# that fills a space walled in by the opponent stays playable (nakade).
# korvi_cpu_nakade against main, 19x19 (three matches of 4 games), then 9x9
# (four matches of 6 games) once the first batch's 9x9 matches are over.
# Run from this folder.
cd "$(dirname "$0")"
M=${MATCH:-/work/shared/tools/match.py}
VAR="env OPENBLAS_NUM_THREADS=1 bin/korvi_cpu_nakade -g -t 2 --noponder"
OLD="env OPENBLAS_NUM_THREADS=1 bin/korvi_cpu_main -g -t 2 --noponder"
case "$1" in
19)
  for i in a b c; do
    python3 $M --black "$VAR" --white "$OLD" --name-a nakade --name-b main \
      --games 4 --size 19 --komi 7.5 --main-time 120 --byo-time 10 --byo-stones 5 \
      --sgf-dir nakade19_$i > nakade19_$i.log 2>&1 &
  done ;;
9)
  for i in a b c d; do
    python3 $M --black "$VAR" --white "$OLD" --name-a nakade --name-b main \
      --games 6 --size 9 --komi 7.5 --main-time 60 --byo-time 5 --byo-stones 5 \
      --sgf-dir nakade9_$i > nakade9_$i.log 2>&1 &
  done ;;
esac
wait
