#!/bin/sh
# 9x9 match: playouts in which an extension into a caught ladder is no
# escape (NEW) against main (OLD).
#   run9.sh NEW OLD GAMES NAME
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$here/../self_match.sh" "$here" ladder 9 "$@"
