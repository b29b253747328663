#!/bin/sh
# Interleaved runs of the scaling table by three builds (951e9b7, 2b13350 and
# this branch, each with this branch's bench source), with the load around
# each: interleave3.sh OUT REPS MODE SECONDS (MODE --scaling or --scaling-time).
out=$1; reps=$2; mode=$3; secs=$4
for i in $(seq 1 $reps); do
  for which in before main after; do
    echo "### $which run $i $mode $secs $(date -u +%H:%M:%S) $(uptime | sed 's/.*load/load/')" >> $out
    /tmp/k19/eq_$which $mode $secs 2>/dev/null >> $out
  done
done
echo "### end $(date -u +%H:%M:%S) $(uptime | sed 's/.*load/load/')" >> $out
