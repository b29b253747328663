#!/bin/sh
# 9x9 match of the new priors against the old: NEW and OLD are korvi_cpu
# binaries built from the same source but for data/feature_weights.cpp.
# Usage: match9.sh NEW OLD GAMES LOG
# Both engines think on 2 threads, without pondering (they share the machine).
new=$1 old=$2 games=$3 log=$4
exec nice -n 10 python3 "${MATCH:-$(cd "$(dirname "$0")/../.." && pwd)/../shared/tools/match.py}" \
    --black "$new -g -t 2 --noponder" --white "$old -g -t 2 --noponder" \
    --name-a new --name-b old --games "$games" --size 9 --komi 7.5 \
    --main-time 60 --byo-time 5 --byo-stones 5 > "$log" 2>&1
