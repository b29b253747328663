#!/bin/sh
# Gathers the win\N.sgf and loss\N.sgf files of several genesplit runs into
# one folder for genetune (which reads N = 1..7000), renumbering each run's
# files by the number of games before its slice.
# Usage: merge_positions.sh OUT DIR:OFFSET...
set -e
out=$1
shift
mkdir -p "$out"
for arg in "$@"; do
    dir=${arg%:*} offset=${arg##*:}
    for f in "$dir"/win\\*.sgf "$dir"/loss\\*.sgf; do
        [ -e "$f" ] || continue
        name=${f##*/}
        kind=${name%%\\*}
        n=${name#*\\}
        n=${n%.sgf}
        cp "$f" "$out/$kind\\$((n + offset)).sgf"
    done
done
echo "$(ls "$out" | grep -c '^win') won, $(ls "$out" | grep -c '^loss') lost positions in $out"
