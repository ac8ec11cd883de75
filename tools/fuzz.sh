#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang, libFuzzer, AddressSanitizer and UBSan) and
# runs them, one after another, printing libFuzzer's figures.
#   tools/fuzz.sh [--seconds S] [TARGET...]
# TARGET is settings, data, replay or script (default: all four); S the time each runs
# (default 600). Each starts from fuzz/corpus/TARGET and keeps what it finds new in
# build/fuzz/corpus/TARGET; an input that crashes is left as build/fuzz/crash-TARGET-*.
# Worth keeping inputs go into fuzz/corpus/TARGET by hand: CTest runs that folder on every
# build (fuzz_corpus_TARGET). Needs clang and libFuzzer: tools/deps.sh fuzz installs them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    settings|data|replay|script) targets+=("$1"); shift ;;
    *) echo "usage: tools/fuzz.sh [--seconds S] [settings|data|replay|script]..." >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(settings data replay script)

tools/deps.sh fuzz
cmake --preset fuzz >/dev/null
log=build/fuzz/build.log
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
if ! nice cmake --build --preset fuzz -j 3 --target "${names[@]}" >"$log" 2>&1; then
  tail -40 "$log"
  echo "fuzz.sh: the build failed" >&2
  exit 1
fi
status=0
for t in "${targets[@]}"; do
  work=build/fuzz/corpus/$t
  mkdir -p "$work"
  echo "== $t, $seconds s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len=131072 -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="build/fuzz/crash-$t-" \
      "$work" "fuzz/corpus/$t" 2>&1 | grep -E '^(stat::|#[0-9]+ *DONE|==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)'; then
    :
  fi
  if ls build/fuzz/crash-"$t"-* >/dev/null 2>&1; then
    echo "fuzz.sh: $t found a crash: $(ls build/fuzz/crash-"$t"-* | head -n1)"
    status=1
  fi
done
exit $status
