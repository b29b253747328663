#!/bin/sh
# Matches on real clocks against GNU Go level 10 (and level 1, whose moves
# are quick enough for it to last on the 30 s clock, and Korvi against itself),
# several at once in the background (each Korvi uses 2 threads). Run from
# the repository root:
#   KORVI=/path/to/korvi_cpu OUT=measurements/clock_matches/DIR sh run.sh NAME...
# with a copy of the binary as KORVI, so that rebuilding cannot change it
# mid-match. Each match NAME writes NAME.cmd (its command line), NAME.txt
# (match.py's lines) and NAME/ (standard error: a.log is engine A, Korvi).
KORVI=${KORVI:-build/korvi_cpu}
OUT=${OUT:-measurements/clock_matches}
GNUGO="/usr/games/gnugo --mode gtp --level 10"
. "$(dirname "$0")/../match_run.sh"
run() {
    name=$1; white=$2; shift 2
    run_match "$OUT" "$name" "$KORVI -g -t 2" "$white" --name-a korvi "$@"
}
for name in "$@"; do
    case $name in
    9x9_10s_2s5_*) run "$name" "$GNUGO" --size 9 --games 5 --main-time 10 --byo-time 2 --byo-stones 5 ;;
    9x9_20s_2s5_*) run "$name" "$GNUGO" --size 9 --games 4 --main-time 20 --byo-time 2 --byo-stones 5 ;;
    19x19_30s_3s10_*) run "$name" "$GNUGO" --size 19 --games 2 --main-time 30 --byo-time 3 --byo-stones 10 ;;
    19x19_120s_10s5_*) run "$name" "$GNUGO" --size 19 --games 2 --main-time 120 --byo-time 10 --byo-stones 5 ;;
    gnugo1_19x19_30s_3s10_*) run "$name" "/usr/games/gnugo --mode gtp --level 1" --size 19 --games 2 --main-time 30 --byo-time 3 --byo-stones 10 ;;
    self_19x19_30s_3s10_*) run "$name" "$KORVI -g -t 2" --size 19 --games 2 --main-time 30 --byo-time 3 --byo-stones 10 ;;
    *) echo "unknown match $name" >&2 ;;
    esac
done
wait
