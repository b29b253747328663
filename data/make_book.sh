#!/bin/sh
# Regenerates data/book_data.cpp, the compiled-in opening book: runs the
# engine's bookgen command over every game record (the monthly files
# decompressed and concatenated in name order), then data/make_book.py on
# its BookData.h.
#
# Usage: data/make_book.sh [BUILD_DIR [GAMES_DIR]]
#   BUILD_DIR  holds a built korvi_cpu (default: build)
#   GAMES_DIR  the *.sgf.xz collections (default: ../shared/data/games from
#              the repository root)
# One thread; about 3 minutes and 1 GB of memory for the full collection.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
games=$(cd "${2:-$root/../shared/data/games}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for f in "$games"/*.sgf.xz; do
    xz -dc "$f"
    echo
done > "$work/games.sgf"

(cd "$work" && printf 'bookgen games.sgf\nquit\n' |
    "$build/korvi_cpu" -g --noponder -t 1 > /dev/null 2> bookgen.log)
grep -E '^(Total games in file|[0-9]+ (total|filtered) positions)' "$work/bookgen.log"
python3 "$root/data/make_book.py" "$work/BookData.h" "$root/data/book_data.cpp"
