#!/bin/sh
# One engine build against another, both korvi_cpu -g -t 2 --noponder,
# komi 7.5, NEW black in even games; 9x9 at 60 s + 5 s / 5 stones, 19x19 at
# 120 s + 10 s / 5 stones. Writes DIR/NAME.txt and the records in
# DIR/NAME.sgf/.
#   self_match.sh DIR NAME_A SIZE NEW OLD GAMES NAME
dir=$1 label=$2 size=$3 new=$4 old=$5 n=$6 name=$7
case $size in
9) clock="--main-time 60 --byo-time 5 --byo-stones 5" ;;
19) clock="--main-time 120 --byo-time 10 --byo-stones 5" ;;
*) echo "size 9 or 19" >&2; exit 2 ;;
esac
M=${MATCH:-$(cd "$(dirname "$0")/.." && pwd)/../shared/tools/match.py}
cd "$dir"
# shellcheck disable=SC2086
exec python3 "$M" \
  --black "$new -g -t 2 --noponder" --white "$old -g -t 2 --noponder" \
  --name-a "$label" --name-b main --games "$n" --size "$size" --komi 7.5 \
  $clock --sgf-dir "$name.sgf" > "$name.txt" 2>&1
