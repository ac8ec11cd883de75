#!/bin/sh
# Runs started at the same moment on one user's empty caches and one data folder: each
# exits 0 with its whole picture, or says why not. Usage: parallel-screenshots.sh PROGRAM ASSETS
set -u
program=$1
assets=$2
runs=6
dir=$(mktemp -d "${TMPDIR:-/tmp}/stickfray-parallel-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
i=1
while [ $i -le $runs ]; do
    # Alternately the menu and a match, so the runs draw different art.
    if [ $((i % 2)) -eq 0 ]; then match="--mode demo --arena $i"; else match=""; fi
    (
        HOME="$dir/home" XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/share" \
            "$program" --headless --assets "$assets" --data-dir "$dir/data" --ticks 40 \
            --screenshot "$dir/shot$i.png" --at-tick 30 $match >"$dir/out$i" 2>"$dir/err$i"
        echo $? >"$dir/code$i"
    ) &
    i=$((i + 1))
done
wait
failed=0
i=1
while [ $i -le $runs ]; do
    code=$(cat "$dir/code$i")
    # A whole PNG ends with its IEND chunk and that chunk's CRC.
    end=$(tail -c 8 "$dir/shot$i.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')
    if [ "$code" != 0 ] || [ "$end" != "49454e44ae426082" ]; then
        echo "run $i: exit code $code, picture end '$end', stderr: $(cat "$dir/err$i")"
        failed=1
    fi
    i=$((i + 1))
done
[ $failed -eq 0 ] && echo "$runs runs, $runs pictures"
exit $failed
