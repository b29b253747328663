#!/bin/sh
# Cross-compiles korvi_win.exe (32-bit Windows console program) in build-win/
# with mingw-w64 and checks it: a PE32 console program that imports only
# system DLLs (OpenCL.dll is loaded at run time, the C++ runtime is linked
# in). When wine is installed (scripts/setup.sh installs it), it also runs a
# short smoke test under wine: options, a GTP game, the OpenCL loader on a
# stand-in driver, pondering ended by a command and by a closed pipe, and
# the GTP transcripts of tests/transcripts/ (scripts/win_transcripts.py). Uses at most 4 cores (KORVI_JOBS overrides).
# Exits non-zero on any failure.
set -e
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS="${KORVI_JOBS:-4}"
DIR=build-win
cmake -S . -B "$DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
cmake --build "$DIR" -j "$JOBS" --target korvi_win korvi_pipe_driver korvi_fake_opencl \
  korvi_tests_win
EXE="$DIR/korvi_win.exe"

fail() { echo "test_win: $*" >&2; exit 1; }

# The binary: 32-bit, console subsystem, system DLLs only.
HEADERS=$(i686-w64-mingw32-objdump -p "$EXE")
echo "$HEADERS" | grep -q 'Magic[[:space:]]*010b' || fail "not a PE32 (32-bit) image"
echo "$HEADERS" | grep -q 'Subsystem[[:space:]]*00000003' || fail "not a console program"
DLLS=$(echo "$HEADERS" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u | tr '\n' ' ')
for dll in $DLLS; do
  case "$dll" in
    KERNEL32.dll|msvcrt.dll|USER32.dll|ADVAPI32.dll) ;;
    *) fail "unexpected DLL import: $dll (imports: $DLLS)" ;;
  esac
done
echo "test_win: $EXE is a 32-bit console program importing $DLLS"

if ! command -v wine >/dev/null 2>&1; then
  echo "test_win: wine not installed, smoke test skipped"
  exit 0
fi

# A prefix of our own, so the run neither needs nor touches a user's.
export WINEPREFIX="$PWD/$DIR/wineprefix" WINEDEBUG=-all
OUT="$DIR/smoke"
mkdir -p "$OUT"
run() {  # run NAME ARGS...: stdout and stderr to $OUT/NAME.out/.err, CRs dropped
  name=$1; shift
  set +e
  timeout 120 wine "$@" >"$OUT/$name.raw" 2>"$OUT/$name.err.raw" </dev/null
  status=$?
  set -e
  tr -d '\r' <"$OUT/$name.raw" >"$OUT/$name.out"
  tr -d '\r' <"$OUT/$name.err.raw" >"$OUT/$name.err"
  echo "$status" >"$OUT/$name.status"
}
expect_status() { [ "$(cat "$OUT/$1.status")" = "$2" ] || fail "$1: status $(cat "$OUT/$1.status"), expected $2"; }
expect_line() { grep -qx -- "$3" "$OUT/$1.$2" || fail "$1: no line '$3' in $2 (see $OUT/$1.$2)"; }

run help "$EXE" --help --gtp
expect_status help 1
expect_line help out 'Allowed options:'
expect_line help out '  -t \[ --threads \] arg  Number of threads to use'
expect_line help out '  --nonets              Disable use of neural networks'

run bad_value "$EXE" --threads abc
expect_status bad_value 1
expect_line bad_value err "ERROR: the argument ('abc') for option '--threads' is invalid"

# A game over a pipe without pondering. The OpenCL back end reports either
# its device or that there is none: both are fine here.
printf 'name\nversion\nboardsize 9\nplay b e5\ngenmove w\nquit\n' >"$OUT/game.in"
set +e
timeout 120 wine "$EXE" --gtp --noponder --playouts 100 --threads 2 \
  <"$OUT/game.in" >"$OUT/game.raw" 2>"$OUT/game.err.raw"
echo $? >"$OUT/game.status"
set -e
tr -d '\r' <"$OUT/game.raw" >"$OUT/game.out"
tr -d '\r' <"$OUT/game.err.raw" >"$OUT/game.err"
expect_status game 0
expect_line game out '= Korvi'
expect_line game out '= 0.7.0'
grep -qxE '= ([a-hj][1-9]|pass|resign)' "$OUT/game.out" || fail "game: no move reply (see $OUT/game.out)"
expect_line game err 'Initializing OpenCL'

# The loader on a stand-in OpenCL.dll next to the program (wine's own
# opencl.dll set aside): platform and device listed through the driver's
# entry points, the failed program build reported, the game played on.
mkdir -p "$OUT/fakecl"
cp "$EXE" "$DIR/platform/win32/fake_opencl/OpenCL.dll" "$OUT/fakecl/"
printf 'name\nboardsize 9\ngenmove b\nquit\n' >"$OUT/fakecl.in"
set +e
(cd "$OUT/fakecl" && WINEDLLOVERRIDES=opencl=n timeout 120 wine korvi_win.exe --gtp --noponder \
  --playouts 50 --threads 2 <../fakecl.in >../fakecl.raw 2>../fakecl.err.raw)
echo $? >"$OUT/fakecl.status"
set -e
tr -d '\r' <"$OUT/fakecl.raw" >"$OUT/fakecl.out"
tr -d '\r' <"$OUT/fakecl.err.raw" >"$OUT/fakecl.err"
expect_status fakecl 0
expect_line fakecl err 'Platform name:    Korvi fake platform'
expect_line fakecl err 'Device cores:  8 CU'
expect_line fakecl err 'Selected device: Fake device'
expect_line fakecl err 'fake driver: no compiler'
expect_line fakecl out '= Korvi'
grep -qxE '= ([a-hj][1-9]|pass|resign)' "$OUT/fakecl.out" || fail "fakecl: no move reply"

# Pondering with a real Windows pipe (wine's pipes between Linux processes
# cannot be peeked): a command arriving ends it, a closed pipe ends the program.
cd "$DIR"
printf 'send boardsize 9\nsend genmove b\nsleep 1500\nsend name\nsend quit\n' >smoke/ponder_quit.txt
printf 'send boardsize 9\nsend genmove b\nsleep 1500\nclose\n' >smoke/ponder_close.txt
DRIVER=platform/win32/pipe_driver/korvi_pipe_driver.exe
OUT=smoke
run ponder_quit "$DRIVER" smoke/ponder_quit.txt korvi_win.exe --gtp --playouts 100 --threads 2
expect_line ponder_quit out '= Korvi'
expect_line ponder_quit out 'exit status 0'
[ "$(grep -cE '^[0-9]+ visits, [0-9]+ nodes$' smoke/ponder_quit.err)" -ge 1 ] \
  || fail "ponder_quit: no pondering statistics (see $DIR/smoke/ponder_quit.err)"
run ponder_close "$DRIVER" smoke/ponder_close.txt korvi_win.exe --gtp --playouts 100 --threads 2
expect_line ponder_close out 'exit status 1'
expect_line ponder_close err 'Nothing at other end - exiting'
cd "$ROOT"

# The unit tests, 32-bit and on the Windows C runtime. Left out: those that
# evaluate the network (no OpenCL device under wine); the Linux form of the
# time stamps (the Windows form is tested as TickClock); and the position
# files of genesplit and genetune, whose names "win\N.sgf" name files in
# folders win\ and loss\ on Windows, which those tests do not create.
LEFT_OUT='NetworkEvaluate.EmptyPoints*:NetworkEvaluate.ModeTwo*:NetworkEvaluate.SymmetryPass*'
LEFT_OUT="$LEFT_OUT:NetworkEvaluate.ConcurrentPasses*:SearchGame.NetworkSearchOn19x19*"
LEFT_OUT="$LEFT_OUT:NetworkEvaluate.FewerSymmetries*:MoveTimeSearch.*"
LEFT_OUT="$LEFT_OUT:NetworkTools.PredictListsTenMoves*:TimeStamp.DifferenceInCentiseconds"
LEFT_OUT="$LEFT_OUT:Genesplit.WritesTheFirstClearPositionOfEachGame"
LEFT_OUT="$LEFT_OUT:Genesplit.ReaderFailuresEndTheCommand:Genetune.LoadsTheThreeSetsByNumberFromOne"
LEFT_OUT="$LEFT_OUT:Genetune.OneTinyGenerationThenTheCompiledTablesAreBack"
# Fewer fuzz lines than on Linux: each captures the streams through temporary
# files, which is slow under wine.
unit_tests() {
  set +e
  (cd "$DIR/tests/win" && KORVI_FUZZ_LINES=500 timeout 600 wine korvi_tests_win.exe \
    "--gtest_filter=-$LEFT_OUT") >"$DIR/smoke/unit.log" 2>&1
  status=$?
  set -e
  # A crash under wine's debugger can end with status 0: the summary line
  # is what says the run went through.
  grep -q '^\[  PASSED  \]' "$DIR/smoke/unit.log" || status=crashed
}
unit_tests
if [ "$status" = crashed ]; then
  # Seen once in several runs (a page fault inside wine); kept for reading.
  cp "$DIR/smoke/unit.log" "$DIR/smoke/unit_crashed.log"
  echo "note: the unit tests under wine ended without their summary (see $DIR/smoke/unit_crashed.log), run again"
  unit_tests
fi
tail -n 3 "$DIR/smoke/unit.log"
[ "$status" = 0 ] || fail "unit tests under wine failed, status $status (see $DIR/smoke/unit.log)"

# The GTP transcripts of the Linux tests, against korvi_win.
python3 scripts/win_transcripts.py "$EXE"
echo "test_win: smoke test under wine passed"
