# Sourced by the match scripts beside it (measurements/*/run.sh):
#   run_match OUT NAME BLACK WHITE ARGS...
# starts ../shared/tools/match.py in the background with engine A as BLACK,
# writing its command line to OUT/NAME.cmd, its lines to OUT/NAME.txt and the
# engines' standard error to OUT/NAME/.
M=${MATCH:-$(cd "$(dirname "$0")/../.." && pwd)/../shared/tools/match.py}
run_match() {
    out=$1; name=$2; black=$3; white=$4; shift 4
    mkdir -p "$out"
    echo "python3 $M --black \"$black\" --white \"$white\" $* --stderr-dir $out/$name" > "$out/$name.cmd"
    nohup python3 "$M" --black "$black" --white "$white" "$@" \
        --stderr-dir "$out/$name" > "$out/$name.txt" 2>&1 &
}
