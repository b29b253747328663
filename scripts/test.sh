#!/bin/sh
# Installs the build dependencies, builds everything and runs every test.
#   scripts/test.sh            Release build in build/
#   scripts/test.sh address    address + undefined-behaviour sanitizers in build-asan/
#   scripts/test.sh thread     thread sanitizer in build-tsan/
# The Release run also cross-builds korvi_win.exe and smoke-tests it under wine
# (scripts/test_win.sh).
# Uses at most 4 cores (KORVI_JOBS overrides). Exits non-zero when any test fails.
set -e
cd "$(dirname "$0")/.."
JOBS="${KORVI_JOBS:-4}"
case "${1:-}" in
  "") DIR=build; SAN= ;;
  address) DIR=build-asan; SAN=address ;;
  thread) DIR=build-tsan; SAN=thread ;;
  *) echo "usage: $0 [address|thread]" >&2; exit 2 ;;
esac
sh scripts/setup.sh
cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVI_SANITIZE="$SAN"
cmake --build "$DIR" -j "$JOBS"
ctest --test-dir "$DIR" --output-on-failure -j "$JOBS"
if [ -z "$SAN" ]; then sh scripts/test_win.sh; fi
