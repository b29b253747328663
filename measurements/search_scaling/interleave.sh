#!/bin/sh
# Interleaved before/after runs of the scaling table, with the load around each.
out=$1; reps=$2; secs=$3
for i in $(seq 1 $reps); do
  for which in before after; do
    echo "### $which run $i $(date -u +%H:%M:%S) $(uptime | sed 's/.*load/load/')" >> $out
    /tmp/k19/scaling_$which --scaling $secs 2>/dev/null >> $out
  done
done
echo "### end $(date -u +%H:%M:%S) $(uptime | sed 's/.*load/load/')" >> $out
