#!/bin/sh
# Which of Korvi's moves extended an own string in atari into a ladder that
# the engine's own ladder reader calls caught (the network's ladder-plane
# test)? Builds ladder_scan.cpp against a build tree and runs it on every
# searched move of the Pachi matches.
#   scan_ladders.sh BUILD_DIR LOG_ROOT > caught_ladder_moves.txt
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=$1 logs=$2
tmp=$(mktemp -d)
g++ -std=c++17 -O2 -I"$here/../.." "$here/ladder_scan.cpp" "$build/board/libkorvi_board.a" -o "$tmp/scan" -lpthread
cd "$here"
python3 - "$logs" > "$tmp/in.txt" <<'PY'
import os, sys
sys.path.insert(0, '.')
from summarise import all_games
for g in all_games('../strength', sys.argv[1], ['e9d07c1', '52687ad']):
    sgf = os.path.abspath(f"../strength/{g['build']}/{g['match']}.sgf/game{g['game']:04d}.sgf")
    for r in g['records']:
        if r.get('book') or 'total' not in r:
            continue
        print(sgf, r['move_number'] - 1, r['played'], g['build'], g['match'], g['game'], g['winner'],
              r['total'][0], r['summary'][1])
PY
cut -d' ' -f1-3 "$tmp/in.txt" | "$tmp/scan" > "$tmp/out.txt"
paste -d' ' "$tmp/out.txt" "$(printf '%s' "$tmp/in.txt")" | awk '$4 == 1 {print $8, $9, $10, $11, "move", $2 + 1, $3, "visits=" $12, "w=" $13}'
rm -rf "$tmp"
