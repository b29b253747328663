#!/bin/sh
# Two replays of each ladder position with the new build, then two with the
# build before the change, one after the other (2 search threads each).
#   sh run_replays.sh NEW_BINARY OLD_BINARY > replays.txt
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../strength" || exit 1
for build in new old; do
    bin=$1
    [ "$build" = old ] && bin=$2
    for run in 1 2; do
        sh ../loss_analysis/replay_moves.sh "$bin" < ../loss_analysis/ladder_positions.txt |
            sed "s|^|$build run$run |"
    done
done
