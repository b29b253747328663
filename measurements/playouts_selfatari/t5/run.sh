#!/bin/sh
# Adoption matches for the self-atari limit of 5 stones: korvi_cpu_t5 (main
# 8215275 + the playout change with kMaxSacrificeStones = 5) against main
# 8215275, both -g -t 2 --noponder, komi 7.5; 19x19 at 120 s + 10 s / 5,
# 9x9 at 60 s + 5 s / 5.
#   sh run.sh SIZE NAME GAMES     (from this folder; binaries in /work/bin)
# writes matchSIZE_NAME.cmd, matchSIZE_NAME.log and sgfSIZE_NAME/.
M=${MATCH:-/work/shared/tools/match.py}
NEW="env OPENBLAS_NUM_THREADS=1 /work/bin/korvi_cpu_t5 -g -t 2 --noponder"
OLD="env OPENBLAS_NUM_THREADS=1 /work/bin/korvi_cpu_8215275 -g -t 2 --noponder"
size=$1; name=$2; games=$3
if [ "$size" = 19 ]; then clock="--main-time 120 --byo-time 10 --byo-stones 5"; else clock="--main-time 60 --byo-time 5 --byo-stones 5"; fi
echo "python3 $M --black \"$NEW\" --white \"$OLD\" --name-a t5 --name-b main --games $games --size $size --komi 7.5 $clock --sgf-dir sgf${size}_$name" > match${size}_$name.cmd
python3 $M --black "$NEW" --white "$OLD" --name-a t5 --name-b main \
  --games "$games" --size "$size" --komi 7.5 $clock \
  --sgf-dir sgf${size}_$name > match${size}_$name.log 2>&1
