#!/bin/sh
# Games for the scoring agreement check: korvi (main at 951e9b7, copied to
# /tmp/k15_bin) against GNU Go, kept as records. Run from this folder.
K="env OPENBLAS_NUM_THREADS=1 /tmp/k15_bin/korvi_cpu_main -g -t 2"
M=${MATCH:-$(cd "$(dirname "$0")/../.." && pwd)/../shared/tools/match.py}
for i in a b c; do
  python3 $M --black "$K" --white "/usr/games/gnugo --mode gtp --level 10" \
    --name-a korvi --name-b gnugo --games 6 --size 9 --komi 7.5 \
    --main-time 60 --byo-time 5 --byo-stones 5 --sgf-dir sgf9_$i > match9_$i.log 2>&1 &
done
for i in a b c; do
  python3 $M --black "$K" --white "/usr/games/gnugo --mode gtp --level 1" \
    --name-a korvi --name-b gnugo --games 4 --size 19 --komi 7.5 \
    --main-time 120 --byo-time 10 --byo-stones 5 --sgf-dir sgf19_$i > match19_$i.log 2>&1 &
done
wait

# Second batch, started after the first 9x9 matches had ended (weaker GNU Go,
# more stones left dead on the board):
# for i in d e; do
#   python3 $M --black "$K" --white "/usr/games/gnugo --mode gtp --level 1" \
#     --name-a korvi --name-b gnugo --games 6 --size 9 --komi 7.5 \
#     --main-time 60 --byo-time 5 --byo-stones 5 --sgf-dir sgf9_$i > match9_$i.log 2>&1 &
# done

# Third batch: 19x19 again, with the branch's build at 916dc77 (copied to
# /tmp/k15_bin/korvi_cpu_fix2), pondering on as in every batch:
# K2="env OPENBLAS_NUM_THREADS=1 /tmp/k15_bin/korvi_cpu_fix2 -g -t 2"
# for i in d e f; do
#   python3 $M --black "$K2" --white "/usr/games/gnugo --mode gtp --level 1" \
#     --name-a korvi --name-b gnugo --games 4 --size 19 --komi 7.5 \
#     --main-time 120 --byo-time 10 --byo-stones 5 --sgf-dir sgf19_$i > match19_$i.log 2>&1 &
# done
