#!/bin/sh
# The same for 9x9 (60 s + 5 s / 5, komi 7.5): sh run9.sh NAME GAMES
M=${MATCH:-/work/shared/tools/match.py}
NEW="env OPENBLAS_NUM_THREADS=1 /work/bin/korvi_cpu_t5 -g -t 2 --noponder"
OLD="env OPENBLAS_NUM_THREADS=1 /work/bin/korvi_cpu_8215275 -g -t 2 --noponder"
name=$1; games=$2
echo "python3 $M --black \"$NEW\" --white \"$OLD\" --name-a t5 --name-b main --games $games --size 9 --komi 7.5 --main-time 60 --byo-time 5 --byo-stones 5 --sgf-dir sgf9_$name" > match9_$name.cmd
python3 $M --black "$NEW" --white "$OLD" --name-a t5 --name-b main \
  --games "$games" --size 9 --komi 7.5 --main-time 60 --byo-time 5 --byo-stones 5 \
  --sgf-dir sgf9_$name > match9_$name.log 2>&1
