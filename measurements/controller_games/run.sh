#!/bin/sh
# Two whole games through the @sabaki/gtp controller (npm install @sabaki/gtp
# in /tmp/sabaki), korvi at 916dc77+reports (e038a2f, copied to
# /tmp/k15_bin/korvi_cpu_fix3) pondering on. Run from this folder.
K="env OPENBLAS_NUM_THREADS=1 /tmp/k15_bin/korvi_cpu_fix3 -g -t 2"
export NODE_PATH=/tmp/sabaki/node_modules
node sabaki_game.js 9 B 60 5 5 game9.sgf -- $K -- /usr/games/gnugo --mode gtp --level 10 --never-resign > game9.log 2>&1 &
node sabaki_game.js 19 W 120 10 5 game19.sgf -- $K -- /usr/games/gnugo --mode gtp --level 1 --never-resign > game19.log 2>&1 &
wait
