#!/bin/sh
# 9x9 match: playouts that take the vital point of a three-point eye space
# (NEW) against main (OLD).
#   run9.sh NEW OLD GAMES NAME
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../self_match.sh" "$here" nakade 9 "$@"
