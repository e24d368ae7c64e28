#!/usr/bin/env bash
# The setup program as a Windows user meets it, under Wine in a new prefix of its own: a silent
# install; the installed converter on a PNG and a JPEG, with the Linux build's text; the installed
# window started on a virtual display and closed; a silent uninstall, after which no file and no
# registry key of the prefix differs from before the install.
# usage: setup_under_wine.sh SETUP_EXE LINUX_CONVERTER SAMPLES_FOLDER
set -euo pipefail
setup=$1
linux=$2
samples=$3

for file in "$setup" "$linux"; do
  [ -f "$file" ] || { echo "no $file: build the windows preset's package target and the default preset first"; exit 1; }
done

work=$(mktemp -d)
xvfb=
window=
cleanup() {
  [ -z "$window" ] || kill "$window" 2>/dev/null || true
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH
export DISPLAY=":$((200 + RANDOM % 100))"
Xvfb "$DISPLAY" -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

fail() {
  echo "FAILED: $*"
  exit 1
}
# Runs a Windows program and waits until every program of the prefix has ended.
wine_wait() {
  wine "$@" </dev/null >"$work/wine.out" 2>&1
  local status=$?
  wineserver -w
  return $status
}
# The prefix's files and registry, as far as an install may change them.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort)
  local key
  for key in 'HKLM\Software' 'HKCU\Software'; do
    wine reg export "$key" "C:\\snapshot.reg" /y >/dev/null 2>&1 || fail "reg export $key"
    wineserver -w
    # The export is UTF-16; key names and values are what count.
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/snapshot.reg" | tr -d '\r'
    rm -f "$WINEPREFIX/drive_c/snapshot.reg"
  done
}

wineboot --init >/dev/null 2>&1
wineserver -w
snapshot >"$work/before.txt"

cp "$setup" "$WINEPREFIX/drive_c/setup.exe"
wine_wait 'C:\setup.exe' /S || fail "the silent install exited with $?"
rm "$WINEPREFIX/drive_c/setup.exe"

app="$WINEPREFIX/drive_c/Program Files/Vellomar"
for file in bin/Vellomar.exe bin/vellomar-convert.exe bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll \
  bin/platforms/qwindows.dll bin/styles/qwindowsvistastyle.dll bin/libstdc++-6.dll Uninstall.exe \
  licenses/SOURCES.txt; do
  [ -f "$app/$file" ] || fail "the install has no $file"
done
find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Vellomar.lnk' | grep -q . || fail "no Start-menu entry"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellomar' /v DisplayName 2>/dev/null |
  grep -q Vellomar || fail "no entry in the list of installed programs"
wine reg query 'HKLM\Software\Classes\Applications\Vellomar.exe\SupportedTypes' /v .png >/dev/null 2>&1 ||
  fail "Vellomar is not offered to open PNG pictures"
wineserver -w

# The installed converter reads PNG and JPEG as the Linux build does.
convert "$samples/picture.bmp" -strip "$work/picture.png"
convert "$samples/picture.bmp" -strip -quality 90 "$work/picture.jpg"
convert "$samples/mask.bmp" -strip -colorspace Gray "$work/mask.png"
cp "$work"/picture.png "$work"/picture.jpg "$work"/mask.png "$WINEPREFIX/drive_c/"
for args in "picture.png" "-m mask.png -s vrml picture.jpg"; do
  (cd "$work" && "$linux" $args >"$work/linux.txt") || fail "the Linux converter on $args"
  (cd "$WINEPREFIX/drive_c" && wine "$app/bin/vellomar-convert.exe" $args >"$work/windows.txt" 2>"$work/windows.err") ||
    fail "the installed converter on $args: $(cat "$work/windows.err")"
  cmp -s "$work/linux.txt" "$work/windows.txt" || fail "the installed converter's text for $args differs"
done
rm "$WINEPREFIX"/drive_c/picture.png "$WINEPREFIX"/drive_c/picture.jpg "$WINEPREFIX"/drive_c/mask.png
wineserver -w

# The installed window starts with its own DLLs and plugins (a missing one stops it before any
# window shows), and closes when asked as the close box asks.
wine "$app/bin/Vellomar.exe" </dev/null >"$work/window.out" 2>&1 &
window=$!
shown=
for _ in $(seq 600); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Vellomar": ("'; then shown=1; break; fi
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
[ -n "$shown" ] || fail "the installed window did not appear: $(cat "$work/window.out")"
wine taskkill /IM Vellomar.exe >/dev/null 2>&1 || fail "taskkill could not ask the window to close"
status=0
wait "$window" || status=$?
window=
[ "$status" -eq 0 ] || fail "the window ended with $status"
wineserver -w

# The uninstaller copies itself away and returns at once; waiting for the prefix's programs to
# end waits for it.
wine_wait "$app/Uninstall.exe" /S || fail "the silent uninstall exited with $?"
[ ! -e "$app" ] || fail "the uninstall left $(find "$app" | head -5)"
snapshot >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/diff.txt"; then
  head -40 "$work/diff.txt"
  fail "the prefix differs after the uninstall from before the install"
fi
echo "1 passed, 0 failed: setup installed, ran and uninstalled cleanly"
