#!/bin/sh
# A headless run whose reader leaves early (`| head`) still writes its picture, then says
# that lines were lost and exits 1. Usage: closed-output.sh PROGRAM ASSETS
set -u
program=$1
assets=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/stickfray-closed-XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT
# Far more lines than a pipe holds, so the run writes after the reader has gone.
{
    HOME="$dir/home" XDG_CACHE_HOME="$dir/cache" "$program" --headless --assets "$assets" \
        --mode demo --ticks 600 --every 1 --screenshot "$dir/shot.png" 2>"$dir/err"
    echo $? >"$dir/code"
} | head -c 1 >/dev/null
code=$(cat "$dir/code")
end=$(tail -c 8 "$dir/shot.png" 2>/dev/null | od -An -tx1 | tr -d ' \n')
if [ "$code" = 1 ] && [ "$end" = "49454e44ae426082" ] && grep -q "could not all be written" "$dir/err"; then
    echo "picture written, lost lines reported"
    exit 0
fi
echo "exit code $code, picture end '$end', stderr: $(cat "$dir/err")"
exit 1
