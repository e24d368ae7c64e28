#!/usr/bin/env bash
# Takes the README's pictures of the window, frame and title bar included: on a virtual X display
# with a real window manager (openbox), the window at start and after converting the samples, on
# the Output tab and on the Box tab.
# Usage: scripts/screenshot.sh [--windows] [FOLDER]   (default docs; builds the preset first)
# With --windows, the Windows build's window under Wine, in a Wine prefix made for the pictures.
set -euo pipefail
preset=default
if [ "${1:-}" = --windows ]; then
  preset=windows
  shift
fi
out=$(realpath -m "${1:-docs}")
cd "$(dirname "$0")/.."

if [ "$preset" = windows ]; then scripts/setup.sh --windows; else scripts/setup.sh; fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 2 --target Vellomar converted_window >/dev/null
mkdir -p "$out"

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

export DISPLAY=$display
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
# openbox runs its start-up command once it manages windows; a window mapped before that keeps
# no frame.
ready=$(mktemp -u)
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 100); do [ -e "$ready" ] && break; sleep 0.1; done
rm -f "$ready"

# Starts a program showing the window, saves its picture with the frame, ends the program.
shoot() {
  local file=$1
  shift
  "$@" >/dev/null 2>&1 &
  app=$!
  local window=
  for _ in $(seq 100); do
    # The main window is the one with a window class; Qt's helper windows share its name.
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Vellomar": \("/ { print $1; exit }' || true)
    # Viewable and framed: a picture taken before the window manager has taken it in has no frame.
    if [ -n "$window" ] && xwininfo -id "$window" | grep IsViewable >/dev/null &&
      xprop -id "$window" _NET_FRAME_EXTENTS | grep = >/dev/null; then break; fi
    window=
    sleep 0.1
  done
  [ -n "$window" ] || { echo "screenshot: the window did not appear" >&2; exit 1; }
  sleep 1 # let it finish painting
  import -frame -window "$window" "$out/$file"
  echo "screenshot: $out/$file"
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=
}

if [ "$preset" = default ]; then
  shoot screenshot-window.png build/default/src/main/Vellomar
  shoot screenshot-converted.png build/default/tools/converted_window samples/picture.bmp samples/mask.bmp
  shoot screenshot-box.png build/default/tools/converted_window samples/picture.bmp samples/mask.bmp box
else
  prefix=$PWD/build/windows/screenshot-prefix
  wine=(cmake/wine-prefix.sh "$prefix")
  "${wine[@]}" start-shown
  trap 'cleanup; "${wine[@]}" stop' EXIT
  VELLOMAR_WINE_DLL_FOLDERS=$(sed -n 's/^VELLOMAR_WINE_DLL_FOLDERS:INTERNAL=//p' build/windows/CMakeCache.txt)
  export VELLOMAR_WINE_DLL_FOLDERS
  shoot screenshot-windows-window.png "${wine[@]}" show build/windows/src/main/Vellomar.exe
  shoot screenshot-windows-converted.png "${wine[@]}" show build/windows/tools/converted_window.exe \
    samples/picture.bmp samples/mask.bmp
  shoot screenshot-windows-box.png "${wine[@]}" show build/windows/tools/converted_window.exe \
    samples/picture.bmp samples/mask.bmp box
fi
