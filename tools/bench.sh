#!/usr/bin/env bash
# Installs the benchmarks' tools (Google Benchmark, valgrind, Xvfb), builds the optimised
# preset and runs every benchmark, printing the figures. Benchmarks report; they never fail on
# timing. Times vary with the machine's load; the callgrind instruction counts repeat exactly.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh bench
cmake --preset release -DSF_BUILD_BENCH=ON >/dev/null
log=build/release/bench-build.log
if ! cmake --build --preset release --target stickfray stickfray_bench bench_callgrind \
    bench_allocs bench_present bench_startup >"$log" 2>&1; then
  cat "$log"
  echo "bench.sh: the build failed" >&2
  exit 1
fi
bin=build/release/bench
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Runs bench_callgrind in each mode under callgrind, counting only what it measures: sets
# ir[mode] (instructions), count[mode] (ticks measured) and step (the inclusive instructions
# of Box2D's step in the first mode), and leaves what the driver printed in $work/<mode>.txt.
declare -A ir count
step=0
callgrind_modes() {
  local mode
  for mode in "$@"; do
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/cg.$mode" \
      --log-file="$work/cg.$mode.log" "$bin/bench_callgrind" --mode "$mode" >"$work/$mode.txt"
    ir[$mode]=$(sed -n 's/.*Collected : *\([0-9]*\).*/\1/p' "$work/cg.$mode.log")
    count[$mode]=$(sed -n 's/.*measured: *\([0-9]*\).*/\1/p' "$work/$mode.txt")
  done
  callgrind_annotate --inclusive=yes "$work/cg.$1" >"$work/$1.annotated" 2>/dev/null || true
  step=$(awk '/b2World::Step\(/ { gsub(",", "", $1); print $1; exit }' "$work/$1.annotated")
}

echo "== machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name: *//p' | head -n1)"

echo
echo "== tick against Box2D alone, round reload, drawing a frame (Google Benchmark)"
"$bin/stickfray_bench"

echo
echo "== instructions per tick (callgrind)"
if command -v valgrind >/dev/null; then
  callgrind_modes duel raw
  cat "$work/duel.txt" "$work/raw.txt"
  awk -v di="${ir[duel]}" -v dn="${count[duel]}" -v ri="${ir[raw]}" -v rn="${count[raw]}" \
    -v st="${step:-0}" 'BEGIN {
      d = di / dn; r = ri / rn; s = st / dn
      printf "duel physics tick: %.0f instructions\n", d
      if (s > 0) printf "  of which Box2D step: %.0f (%.1f%%), engine and game: %.0f\n", s, 100 * s / d, d - s
      printf "raw Box2D step of the same world: %.0f instructions\n", r
      printf "instruction ratio duel tick / raw step: %.3f\n", d / r
    }'
else
  echo "(valgrind not installed: skipped)"
fi

echo
echo "== the whole headless game, instructions per tick (callgrind)"
game=build/release/src/stickfray
# The game's caches (art, sounds, the checked-data note) in a folder of this run's own, warmed
# by a first start, so that every run below starts the same way.
export XDG_CACHE_HOME="$work/cache"
"$game" --headless --ticks 1 >/dev/null 2>&1 || true
if command -v valgrind >/dev/null; then
  # Whole logic frames of a computer-vs-computer match (rounds and reloads included), collected
  # in the process only over ticks 1000 to 3000, against Box2D alone stepping copies of its
  # world taken along the same ticks. (Two whole processes subtracted would carry any
  # difference in their start-ups, such as a data check one of them had to run.)
  callgrind_modes demo demo-raw
  awk -v a="${ir[demo]}" -v an="${count[demo]}" -v ri="${ir[demo-raw]}" -v rn="${count[demo-raw]}" \
    -v st="${step:-0}" 'BEGIN {
      t = a / an; r = ri / rn; s = st / an
      printf "headless computer-vs-computer game: %.0f instructions per tick\n", t
      if (s > 0) printf "  of which Box2D step: %.0f, the rest: %.0f\n", s, t - s
      printf "raw Box2D step of copies of its world: %.0f instructions; ratio %.2f\n", r, t / r
    }'
else
  echo "(valgrind not installed: skipped)"
fi

echo
echo "== start-up and memory (whole processes)"
echo "headless start (--headless --ticks 1):"
"$bin/bench_startup" --runs 9 -- "$game" --headless --ticks 1
for ticks in 10000 200000; do
  echo "headless computer-vs-computer run of $ticks ticks:"
  "$bin/bench_startup" --runs 1 -- "$game" --headless --mode demo --seed 3 --ticks "$ticks"
done

echo
echo "== heap allocations per tick after warm-up"
"$bin/bench_allocs"

echo
echo "== presenting frames in a window under Xvfb"
if command -v Xvfb >/dev/null; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ -s "$work/display" ]; then
    display=":$(head -n1 "$work/display")"
    echo "the window's first menu frame (start to frame shown):"
    DISPLAY="$display" SDL_AUDIODRIVER=dummy SF_QUIT_AFTER_FRAMES=1 \
      "$bin/bench_startup" --runs 9 --stderr -- "$game"
    for renderer in software auto; do
      for accel in default 0; do
        if [ "$accel" = default ]; then
          env -u SDL_FRAMEBUFFER_ACCELERATION DISPLAY="$display" SDL_AUDIODRIVER=dummy \
            "$bin/bench_present" --renderer "$renderer" --frames 100
        else
          DISPLAY="$display" SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=$accel \
            "$bin/bench_present" --renderer "$renderer" --frames 100
        fi
      done
    done
  else
    echo "(Xvfb did not start: skipped)"
  fi
else
  echo "(Xvfb not installed: skipped)"
fi
