#!/usr/bin/env bash
# Times vellomar-convert on square 24-bit pictures against the floor (bench/WriteFloor.cpp: the same
# number of bytes made in memory and written into a new file renamed over the target; once as it
# is, once starting each block on its way to the disk as the converter does) and against
# the straightforward Python + Pillow script a user would write, in interleaved rounds, and prints
# medians of wall time, CPU time and peak memory with the ratios converter / floor. Needs
# python3-pil (a Debian package); with valgrind installed it also counts the instructions per pixel
# of the encoding and of the whole run on the 2048 x 2048 picture.
# Usage: bench/cli_benchmark.sh [BUILD_DIR [SIDE...]]   (sides default to 512 2048 8192)
set -euo pipefail
build=${1:-build/default}
shift || true
sides=("${@:-512 2048 8192}")
read -r -a sides <<<"${sides[*]}"
convert=$build/src/cli/vellomar-convert
floor=$build/bench/write_floor
runs_py=$(dirname "$0")/interleaved_runs.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/picture.py" <<'PY'
import random, sys
from PIL import Image
random.seed(7)
side = int(sys.argv[2])
Image.frombytes("RGB", (side, side), random.randbytes(side * side * 3)).save(sys.argv[1])
PY

cat >"$work/pillow.py" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
px = im.load()
with open(sys.argv[2], "wb") as f:
    f.write(b"image %d %d 3\r\n" % (w, h))
    for y in range(h - 1, -1, -1):
        line = []
        for x in range(w):
            r, g, b = px[x, y]
            line.append("0x%x" % ((r << 16) | (g << 8) | b))
            if len(line) == 32:
                f.write((" ".join(line) + "\r\n").encode())
                line = []
        f.write(("".join(t + " " for t in line) + "\r\n").encode())
PY

echo "$(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
for side in "${sides[@]}"; do
  /usr/bin/python3 "$work/picture.py" "$work/in.bmp" "$side"
  "$convert" -o "$work/out.txt" "$work/in.bmp"
  bytes=$(stat -c %s "$work/out.txt")
  # Fewer rounds for the big picture, and the Pillow script (about 0.5 us a pixel) only in a few.
  case $side in
    8192) rounds=5 pillow_runs=1 ;;
    *) rounds=15 pillow_runs=3 ;;
  esac
  echo "$side x $side: a picture of $(awk -v s="$side" 'BEGIN { printf "%.1f", s * s * 3 / 1048576 }') MiB, $bytes bytes of text;" \
    "medians of $rounds interleaved rounds"
  /usr/bin/python3 "$runs_py" "$rounds" \
    "converter=$convert -o $work/out.txt $work/in.bmp" \
    "floor=$floor $bytes $work/floor.txt" \
    "floor --write-out=$floor --write-out $bytes $work/floor.txt" \
    "pillow=/usr/bin/python3 $work/pillow.py $work/in.bmp $work/pillow.txt@$pillow_runs"
  cmp "$work/out.txt" "$work/pillow.txt" && echo "  the Pillow script's output is identical"
  if [[ $side == 2048 ]] && command -v valgrind >/dev/null; then
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$convert" -o "$work/out.txt" "$work/in.bmp" 2>/dev/null
    callgrind_annotate "$work/callgrind.out" | awk -v pixels=$((side * side)) '
      /PROGRAM TOTALS/ { gsub(",", "", $1); printf "  whole run: %.1f instructions per pixel\n", $1 / pixels }
      /PutBlock</ { gsub(",", "", $1); encoding += $1 }
      END { printf "  encoding (PutBlock): %.1f instructions per pixel\n", encoding / pixels }'
  fi
  rm -f "$work/out.txt" "$work/floor.txt" "$work/pillow.txt"
done
