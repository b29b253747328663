#!/bin/sh
# 19x19 match: playouts in which an extension into a caught ladder is no escape
# (NEW) against main (OLD), korvi_cpu -g -t 2 --noponder each, komi 7.5,
# 120 s + 10 s / 5 stones.
#   run19.sh NEW OLD GAMES NAME
new=$1 old=$2 n=$3 name=$4
cd "$(dirname "$0")"
M=${MATCH:-$(cd ../.. && pwd)/../shared/tools/match.py}
exec python3 "$M" \
  --black "$new -g -t 2 --noponder" --white "$old -g -t 2 --noponder" \
  --name-a ladder --name-b main --games "$n" --size 19 --komi 7.5 \
  --main-time 120 --byo-time 10 --byo-stones 5 --sgf-dir "$name.sgf" > "$name.txt" 2>&1
