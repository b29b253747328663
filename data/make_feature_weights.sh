#!/bin/sh
# Regenerates data/feature_weights.cpp, the compiled-in move-prior weights:
# runs the engine's tune command over a slice of the game records, stops it
# once pass PASSES has written r_fparam<PASSES>.txt, and converts that file
# with data/make_feature_weights.py.
#
# Usage: data/make_feature_weights.sh [BUILD_DIR [GAMES_DIR [PASSES [GAMES_PER_MONTH]]]]
#   BUILD_DIR        holds a built korvi_cpu (default: build)
#   GAMES_DIR        the tygem-2009-MM.sgf.xz collections (default: /work/shared/data/games)
#   PASSES           passes to run (default: 20)
#   GAMES_PER_MONTH  first games taken from each of 2009-01 .. 2009-11 (default: 550)
# 2009-12 is held out of the fit entirely, for measuring move prediction:
#   BUILD_DIR/tools/prior_eval/korvi_prior_eval tygem-2009-12.sgf 600
# (the committed tables, pass 48: top-1 26.3%, top-5 57.3% on 42,136
# positions of the first 600 games of 2009-12).
# One thread. With the defaults (6,050 games): gathering about 50 minutes,
# about 4 GB of memory, then well under a minute per pass. The positions
# are drawn with the time-seeded generator, so two runs give slightly
# different numbers.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
games=${2:-/work/shared/data/games}
passes=${3:-20}
per_month=${4:-550}
work=$(mktemp -d)
tune_pid=
trap '[ -n "$tune_pid" ] && kill "$tune_pid" 2>/dev/null; rm -rf "$work"' EXIT

for m in 01 02 03 04 05 06 07 08 09 10 11; do
    xz -dc "$games/tygem-2009-$m.sgf.xz" | head -n "$per_month"
done > "$work/Fit.sgf"

# tune never returns: it runs in the background until the wanted pass is
# written (the next pass's first line comes after the file is closed).
cd "$work"
printf 'tune Fit.sgf\n' > tune.in
"$build/korvi_cpu" -g --noponder -t 1 < tune.in > /dev/null 2> tune.log &
tune_pid=$!
until grep -q "^Pass $passes done" "$work/tune.log" 2>/dev/null &&
      grep -A1 "^Pass $passes done" "$work/tune.log" | grep -q '^Team gathering'; do
    kill -0 "$tune_pid" 2>/dev/null || { tail -5 "$work/tune.log"; exit 1; }
    sleep 5
done
kill "$tune_pid"
tune_pid=
grep -E '^(Total games in file|Good patterns)' "$work/tune.log"
python3 "$root/data/make_feature_weights.py" "$work/r_fparam$passes.txt" "$root/data/feature_weights.cpp" \
    "r_fparam$passes.txt: pass $passes of tune over the first $per_month games of each of tygem-2009-01 .. 2009-11 (2009-12 held out)"
