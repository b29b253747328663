#!/bin/sh
# 9x9 match: the playout genes of matcher_0.30507195 (genetune run 1) against
# the compiled-in playout tables, same engine otherwise.
#   run9.sh GENES_BINARY MAIN_BINARY GENES_FILE GAMES NAME
# GENES_BINARY = main plus a scratch switch that installs KORVI_GENES at
# start-up (install_gene_tables); not part of the engine.
g=$1 m=$2 f=$3 n=$4 name=$5
cd "$(dirname "$0")"
exec nice -n 5 python3 ../../../shared/tools/match.py \
  --black "env KORVI_GENES=$f $g -g -t 2 --noponder" --white "$m -g -t 2 --noponder" \
  --name-a genes --name-b main --games "$n" --size 9 --komi 7.5 \
  --main-time 60 --byo-time 5 --byo-stones 5 --sgf-dir "$name.sgf" > "$name.txt" 2>&1
