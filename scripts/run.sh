#!/bin/sh
# Installs the build dependencies, builds korvi_cpu and starts it in GTP mode
# on its compiled-in defaults. Extra arguments go to the program, e.g.
#   scripts/run.sh --threads 4 --noponder
# Set-up and build output go to standard error, so that a GTP controller can
# start this script directly: standard output carries only GTP replies.
set -e
cd "$(dirname "$0")/.."
{
  sh scripts/setup.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "${KORVI_JOBS:-4}" --target korvi_cpu
} >&2
exec build/korvi_cpu --gtp "$@"
