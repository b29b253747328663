#!/bin/sh
# Adoption match on 19x19 for the self-atari limit of 5 stones: korvi_cpu_t5
# (main 8215275 + the playout change with kMaxSacrificeStones = 5) against
# main 8215275, both -g -t 2 --noponder, 120 s + 10 s / 5, komi 7.5.
#   sh run.sh NAME GAMES     (from this folder; binaries in /work/bin)
M=${MATCH:-/work/shared/tools/match.py}
NEW="env OPENBLAS_NUM_THREADS=1 /work/bin/korvi_cpu_t5 -g -t 2 --noponder"
OLD="env OPENBLAS_NUM_THREADS=1 /work/bin/korvi_cpu_8215275 -g -t 2 --noponder"
name=$1; games=$2
echo "python3 $M --black \"$NEW\" --white \"$OLD\" --name-a t5 --name-b main --games $games --size 19 --komi 7.5 --main-time 120 --byo-time 10 --byo-stones 5 --sgf-dir sgf19_$name" > match19_$name.cmd
python3 $M --black "$NEW" --white "$OLD" --name-a t5 --name-b main \
  --games "$games" --size 19 --komi 7.5 --main-time 120 --byo-time 10 --byo-stones 5 \
  --sgf-dir sgf19_$name > match19_$name.log 2>&1
