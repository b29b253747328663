#!/bin/sh
# Korvi's final_score against the referee's (GNU Go's, in each record's RE)
# on every counted game (not resigned, not lost on time) under
# ../strength, for one or more Korvi binaries.
#   score_agreement.sh BINARY...
set -e
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../strength"
tmp=$(mktemp -d)
for f in */*.sgf/*.sgf; do
    re=$(grep -o 'RE\[[^]]*\]' "$f" | sed 's/RE\[\(.*\)\]/\1/')
    case "$re" in *+R|*+T|*+F) ;; *) echo "$f $re" ;; esac
done > "$tmp/counted.txt"
awk '{print "loadsgf " $1 "\nfinal_score"}' "$tmp/counted.txt" > "$tmp/cmds.txt"
cols=""
for bin in "$@"; do
    "$bin" -g -t 2 --noponder < "$tmp/cmds.txt" 2>/dev/null | grep '^= [BW0]' | sed 's/^= //' > "$tmp/$(basename "$bin").txt"
    cols="$cols $tmp/$(basename "$bin").txt"
done
# shellcheck disable=SC2086
paste -d' ' "$tmp/counted.txt" $cols | python3 -c '
import sys
names = sys.argv[1:]
def val(s):
    return 0.0 if s in ("0", "Draw") else (1 if s[0] == "B" else -1) * float(s[2:])
rows = [l.split() for l in sys.stdin]
for i, name in enumerate(names):
    same = sum((val(r[2 + i]) > 0) == (val(r[1]) > 0) for r in rows)
    exact = sum(abs(val(r[2 + i]) - val(r[1])) < 0.01 for r in rows)
    print(f"{name}: {len(rows)} counted games, same winner as the referee {same}, same score {exact}")
print("games where a binary differs from the referee (record, referee, binaries in order):")
for r in rows:
    if any(abs(val(x) - val(r[1])) >= 0.01 for x in r[2:]):
        print(" ".join(r))
' $(for b in "$@"; do basename "$b"; done)
rm -rf "$tmp"
