#!/bin/sh
# 9x9 match: playouts in which an extension into a caught ladder is no escape
# (NEW) against main (OLD), korvi_cpu -g -t 2 --noponder each, komi 7.5,
# 60 s + 5 s / 5 stones.
#   run9.sh NEW OLD GAMES NAME
new=$1 old=$2 n=$3 name=$4
cd "$(dirname "$0")"
M=${MATCH:-$(cd ../.. && pwd)/../shared/tools/match.py}
exec python3 "$M" \
  --black "$new -g -t 2 --noponder" --white "$old -g -t 2 --noponder" \
  --name-a ladder --name-b main --games "$n" --size 9 --komi 7.5 \
  --main-time 60 --byo-time 5 --byo-stones 5 --sgf-dir "$name.sgf" > "$name.txt" 2>&1
