#!/bin/sh
# The whole network pipeline in one command, from the repository root:
#
#   sh training/pipeline.sh            data, then training until stopped
#   SAMPLES=2000000 sh training/pipeline.sh   data, training to that many samples, export
#
# 1. nettune (korvi_cpu's GTP command) turns each training month of
#    the game collection (GAMES, default ../shared/data/games from the
#    repository root) into training/runs/data/mMM.train and mMM.test
#    (every twentieth game held out); existing files are kept. Months 11 and
#    12 are never used: they stay unseen for measuring the network.
# 2. training/train.py trains in RUN (default training/runs/main), resuming
#    from its checkpoint, evaluating on the held-out games at each checkpoint.
#    A fresh checkout starts from training/resume/checkpoint.pt (model and
#    optimiser of the last committed run) rather than from scratch; FRESH=1
#    leaves it out, so a RUN without a checkpoint starts from random weights.
# 3. training/export.py writes the network to data/network_weights.bin and
#    regenerates tests/data/network_golden.txt; rebuild and commit both. With
#    SAMPLES it is the state at that count (RUN/checkpoint.pt), else RUN/best.pt
#    (the best on the trainer's one-pass check).
#
# JOBS (default 10) nettune processes run at once; THREADS (default 14) torch
# threads train; LR_SCHEDULE (default the committed run's) lowers Adam's rate
# at given sample counts, "SAMPLES:LR,...".
set -e
GAMES=$(cd "${GAMES:-../shared/data/games}" && pwd)
MONTHS=${MONTHS:-"01 02 03 04 05 06 07 08 09 10"}
DATA=training/runs/data
RUN=${RUN:-training/runs/main}
JOBS=${JOBS:-10}
THREADS=${THREADS:-14}
LR_SCHEDULE=${LR_SCHEDULE-1400000:2.5e-4,1700000:1.2e-4,1840000:5e-5,1996800:1.5e-4,2048000:1e-4,2200000:5e-5,2350000:2.5e-5}
SAMPLES=${SAMPLES:-0}
PYTHON=/usr/bin/python3

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j4 --target korvi_cpu
KORVI="$(pwd)/build/korvi_cpu"
mkdir -p "$DATA" "$RUN"
if [ -z "$FRESH" ] && [ ! -f "$RUN/checkpoint.pt" ] && [ -f training/resume/checkpoint.pt ]; then
  cp training/resume/checkpoint.pt "$RUN/checkpoint.pt"
fi

for m in $MONTHS; do echo "$m"; done | xargs -P "$JOBS" -I MM sh -c '
  set -e
  cd "$1"
  [ -f mMM.train ] && [ -f mMM.test ] && exit 0
  xz -dc "$2/tygem-2009-MM.sgf.xz" > mMM.sgf
  printf "nettune mMM.sgf mMM.train mMM.test\nquit\n" | "$3" -g > mMM.log 2>&1
  rm -f mMM.sgf
  grep -q "testing positions" mMM.log
' sh "$DATA" "$GAMES" "$KORVI"

cd training
export OMP_WAIT_POLICY=PASSIVE
$PYTHON train.py --run "../$RUN" --train "../$DATA/*.train" --test "../$DATA/*.test" \
  --threads "$THREADS" --max-samples "$SAMPLES" --lr-schedule "$LR_SCHEDULE" | tee -a "../$RUN/train.log"
if [ "$SAMPLES" -gt 0 ]; then
  $PYTHON export.py "../$RUN/checkpoint.pt" "../$DATA/m01.test"
else
  $PYTHON export.py "../$RUN/best.pt" "../$DATA/m01.test"
fi
