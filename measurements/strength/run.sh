#!/bin/sh
# The strength matches: Korvi against GNU Go level 10 and against Pachi
# (built by `sh ../shared/tools/pachi/build.sh DIR`, no neural network), 2
# threads each, neither pondering (Korvi --noponder; Pachi ponders only when
# told), komi 7.5, through ../shared/tools/match.py. Run from the repository
# root, several at once in the background:
#   KORVI=/path/to/korvi_cpu PACHI=/path/to/pachi OUT=measurements/strength/DIR sh run.sh NAME...
# with a copy of the binary as KORVI, so that rebuilding cannot change it
# mid-match. NAME is gnugo19_*, pachi19_* (10 games each, 120 s + 10 s / 5),
# gnugo9_*, pachi9_* (10 games each, or GAMES, 60 s + 5 s / 5). Each writes NAME.cmd
# (its command line), NAME.txt (match.py's lines), NAME/ (standard error) and
# NAME.sgf/ (the records).
KORVI=${KORVI:-build/korvi_cpu}
PACHI=${PACHI:-/work/pachi/pachi/pachi}
OUT=${OUT:-measurements/strength}
GNUGO="/usr/games/gnugo --mode gtp --level 10"
. "$(dirname "$0")/../match_run.sh"
run() {
    name=$1; other=$2; shift 2
    run_match "$OUT" "$name" "$KORVI -g -t 2 --noponder" "$other" --name-a korvi --komi 7.5 "$@" \
        --sgf-dir "$OUT/$name.sgf"
}
for name in "$@"; do
    case $name in
    gnugo19_*) run "$name" "$GNUGO" --name-b gnugo --size 19 --games 10 --main-time 120 --byo-time 10 --byo-stones 5 ;;
    pachi19_*) run "$name" "$PACHI threads=2" --name-b pachi --size 19 --games 10 --main-time 120 --byo-time 10 --byo-stones 5 ;;
    gnugo9_*) run "$name" "$GNUGO" --name-b gnugo --size 9 --games ${GAMES:-10} --main-time 60 --byo-time 5 --byo-stones 5 ;;
    pachi9_*) run "$name" "$PACHI threads=2" --name-b pachi --size 9 --games ${GAMES:-10} --main-time 60 --byo-time 5 --byo-stones 5 ;;
    *) echo "unknown match $name" >&2 ;;
    esac
done
wait
