#!/usr/bin/env bash
# Times reading back, with --extract into a PNG file, the text that vellomar-convert writes for a
# 2048 x 2048 24-bit picture, against the conversion that wrote it, side by side; then the time
# and peak memory of each, the JSON scene's read included. Needs hyperfine and GNU time.
# Usage: bench/extract_benchmark.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build/default}
convert=$build/src/cli/vellomar-convert
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A picture of random pixels, as a bottom-up 24-bit bitmap.
python3 - "$work/in.bmp" <<'PY'
import os, struct, sys
side = 2048
row = side * 3
pixels = os.urandom(row * side)
header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(sys.argv[1], "wb") as f:
    f.write(header + info + pixels)
PY

"$convert" -o "$work/text.txt" "$work/in.bmp"
"$convert" -s x3dj -o "$work/text.x3dj" "$work/in.bmp"
echo "text: $(stat -c %s "$work/text.txt") bytes"

hyperfine -N --warmup 2 --runs 15 \
  -n "convert (writes the text)" "$convert -o $work/text.txt $work/in.bmp" \
  -n "extract (reads it, writes a PNG)" "$convert --extract $work/text.txt -o $work/out.png"
for run in "-o $work/text.txt $work/in.bmp" "--extract $work/text.txt -o $work/out.png" \
           "--extract $work/text.x3dj -o $work/out.png"; do
  # shellcheck disable=SC2086
  /usr/bin/time -f "%e s, %U s user, %S s kernel, peak RSS %M KiB: vellomar-convert ${run//$work\//}" "$convert" $run
done
