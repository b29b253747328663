#!/bin/sh
# Regenerates data/feature_weights.cpp, the compiled-in move-prior weights:
# gathers tune's samples from the first GAMES_PER_MONTH games of each of
# 2009-01 .. 2009-11 on SHARDS cores (korvi_tune_shard gather, shard i seeded
# with SEED + i), fits them together for PASSES passes keeping the PATTERNS
# most frequent twelve-point codes (korvi_tune_shard fit), and converts the
# last weights file with data/make_feature_weights.py.
#
# Usage: data/make_feature_weights.sh [BUILD_DIR [GAMES_DIR [PASSES [GAMES_PER_MONTH [PATTERNS [SHARDS [SEED]]]]]]]
#   BUILD_DIR        holds a built korvi_tune_shard (default: build)
#   GAMES_DIR        the tygem-2009-MM.sgf.xz collections (default:
#                    ../shared/data/games from the repository root)
#   PASSES           passes to run (default: 20)
#   GAMES_PER_MONTH  first games taken from each month (default: 1000)
#   PATTERNS         pattern codes kept (default: 2608)
#   SHARDS           gathering processes (default: 4)
#   SEED             seed of the first shard (default: 2009)
# WORK=DIR keeps the shards, their samples, the logs and every r_fparam file
# in DIR (otherwise a temporary directory, removed at the end).
#
# Every draw comes from fixed seeds, so the same arguments (the shard count
# included: it decides which games each generator sees) give the same file.
# 2009-12 is held out of the fit entirely, for measuring move prediction:
#   BUILD_DIR/tools/prior_eval/korvi_prior_eval tygem-2009-12.sgf 600 [r_fparamN.txt...]
# (the committed tables, pass 20 of the defaults: top-1 27.1%, top-5 58.1%
# on 42,136 positions of the first 600 games of 2009-12).
# With the defaults (11,000 games): gathering about 25 minutes on 4 cores,
# about 1.2 GB each; the fit about 7 GB and 80 s a pass on one core.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
games_arg=${2:-../shared/data/games}
games=$(cd "$root" && cd "$games_arg" && pwd)
passes=${3:-20}
per_month=${4:-1000}
patterns=${5:-2608}
shards=${6:-4}
seed=${7:-2009}
tool="$build/tools/tune_shard/korvi_tune_shard"
if [ -n "$WORK" ]; then
    mkdir -p "$WORK"
    work=$(cd "$WORK" && pwd)
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
cd "$work"

for m in 01 02 03 04 05 06 07 08 09 10 11; do
    xz -dc "$games/tygem-2009-$m.sgf.xz" | head -n "$per_month"
done > Fit.sgf
# One game a line: contiguous slices of whole lines.
split -n "l/$shards" -d -a 3 Fit.sgf shard

pids=
i=0
for f in shard[0-9][0-9][0-9]; do
    "$tool" gather "$f" $((seed + i)) "$f.samples" 2> "$f.log" &
    pids="$pids $!"
    i=$((i + 1))
done
for p in $pids; do
    wait "$p" || { echo "a gathering shard failed; see $work/shard*.log" >&2; exit 1; }
done

"$tool" fit "$patterns" "$passes" shard[0-9][0-9][0-9].samples 2> fit.log
grep -E '^(Good patterns|[0-9]+ samples)' fit.log
python3 "$root/data/make_feature_weights.py" "r_fparam$passes.txt" "$root/data/feature_weights.cpp" \
    "pass $passes of tune's fit over the first $per_month games of each of tygem-2009-01 .. 2009-11 (2009-12 held out), the $patterns most frequent pattern codes kept, gathered in $shards shards seeded from $seed" \
    "data/make_feature_weights.sh BUILD_DIR $games_arg $passes $per_month $patterns $shards $seed"
