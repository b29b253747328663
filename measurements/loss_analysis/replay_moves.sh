#!/bin/sh
# Replays positions of the lost games and asks a Korvi binary for a move.
# Each input line: SGF MOVE COLOUR [SECONDS STONES [NOTE...]] (the position
# before MOVE; the clock is set to byo-yomi of SECONDS for STONES stones,
# which gives a budget of (SECONDS x 100 - 200) / STONES cs; default 10 5,
# 160 cs). Prints the line, the move chosen and the root summary.
#   replay_moves.sh KORVI_BINARY < positions.txt
bin=$1
err=$(mktemp)
while read sgf move colour secs stones rest; do
    n=$((move - 1))
    out=$(printf "loadsgf %s %d\ntime_settings 0 %d %d\ngenmove %s\n" "$sgf" "$n" "${secs:-10}" \
        "${stones:-5}" "$colour" | "$bin" -g -t 2 --noponder 2>"$err" | grep "^= ." | tail -1)
    summary=$(grep "visits, score" "$err" | tail -1 | sed 's/ PV:.*//')
    stop=$(grep "^Time:" "$err" | tail -1 | sed 's/, root priors.*//')
    echo "$sgf $move $colour $rest -> ${out#= } | $summary | $stop"
done
rm -f "$err"
