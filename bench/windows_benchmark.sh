#!/usr/bin/env bash
# Convert of a SIDE x SIDE 24-bit picture in the window, Linux build against the Windows build
# under Wine (both on one virtual X display, each with its own platform: xcb and windows), and the
# Windows converter writing the same text to a file under Wine, whole runs in a prefix whose
# server is already up. Prints each program's own figures.
# Usage: bench/windows_benchmark.sh [SIDE]   (default 1024; needs build/default and build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
side=${1:-1024}
work=$(mktemp -d)
prefix=$work/prefix
display=":$((300 + RANDOM % 100))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap '"$root/cmake/wine-prefix.sh" "$prefix" stop; kill $xvfb; rm -rf "$work"' EXIT
export DISPLAY=$display
unset QT_QPA_PLATFORM
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

convert -size "${side}x$side" xc: +noise Random -type TrueColor "BMP3:$work/picture.bmp"
cmake/wine-prefix.sh "$prefix" start-shown
VELLOMAR_WINE_DLL_FOLDERS=$(sed -n 's/^VELLOMAR_WINE_DLL_FOLDERS:INTERNAL=//p' build/windows/CMakeCache.txt)
export VELLOMAR_WINE_DLL_FOLDERS
wine=("$PWD/cmake/wine-prefix.sh" "$prefix" show)
converter=$PWD/build/windows/src/cli/vellomar-convert.exe

echo "Convert in the window, ${side} x $side, Linux:         $(build/default/tools/convert_timer "$work/picture.bmp")"
echo "Convert in the window, ${side} x $side, under Wine:    $("${wine[@]}" build/windows/tools/convert_timer.exe "$work/picture.bmp" | tr -d '\r')"
# Names relative to the folder: under Wine an argument that starts with / reads as an option.
cd "$work"
runs=()
starts=()
for _ in 1 2 3 4 5; do
  start=$(date +%s.%N)
  "${wine[@]}" "$converter" -o text.txt picture.bmp
  runs+=("$(echo "$(date +%s.%N) - $start" | bc)")
  start=$(date +%s.%N)
  "${wine[@]}" "$converter" --version >/dev/null
  starts+=("$(echo "$(date +%s.%N) - $start" | bc)")
done
median() { printf '%.3f\n' "$@" | sort -n | sed -n 3p; }
echo "vellomar-convert.exe to a file under Wine, whole run: median $(median "${runs[@]}") s ($(stat -c %s text.txt) bytes)"
echo "vellomar-convert.exe --version under Wine (starting a program): median $(median "${starts[@]}") s"
