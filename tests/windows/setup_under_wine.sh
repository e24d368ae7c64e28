#!/usr/bin/env bash
# The setup program as a Windows user meets it, under Wine in a new prefix of its own: a silent
# install that adds only its own registry keys (no picture type's default program changes); a
# second silent install over it, as an update runs; the installed converter on a PNG and a JPEG,
# with the Linux build's text; the installed window started on a virtual display, loading every
# DLL and plugin installed beside it, and closed; a silent uninstall, after which no file and no
# registry key of the prefix differs from before the install. Every wait is bounded.
# usage: setup_under_wine.sh SETUP_EXE LINUX_CONVERTER SAMPLES_FOLDER
set -euo pipefail
setup=$(realpath "$1")
linux=$(realpath "$2")
samples=$(realpath "$3")

for file in "$setup" "$linux"; do
  [ -f "$file" ] || { echo "no $file: build the windows preset's package target and the default preset first"; exit 1; }
done

work=$(mktemp -d)
xvfb=
window=
cleanup() {
  [ -z "$window" ] || kill "$window" 2>/dev/null || true
  WINEPREFIX=$work/prefix timeout 30 wineserver -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*"
  exit 1
}

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 LC_ALL=C.UTF-8
# No offer to install .NET or a browser engine, and no menu entries, icons or their folders
# written into the host's home for the Start-menu shortcuts the setup makes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME=$work/xdg-data XDG_CONFIG_HOME=$work/xdg-config
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_PLUGIN_PATH WINEPATH

# A virtual display of its own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# Runs a Windows program, bounded, and waits until every program of the prefix has ended.
wine_wait() {
  local status=0
  timeout -k 5 180 wine "$@" </dev/null >"$work/wine.out" 2>&1 || status=$?
  timeout -k 5 120 wineserver -w || fail "the prefix's programs did not end after $*"
  return $status
}
# The prefix's files and registry, as far as an install may change them: one line per file, and
# per registry value with its key in front, so that a value added to an existing key shows.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o -print | sort)
  local key
  for key in 'HKLM\Software' 'HKCU\Software'; do
    wine_wait reg export "$key" 'C:\snapshot.reg' /y || fail "reg export $key"
    # The export is UTF-16.
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/snapshot.reg" | tr -d '\r' |
      awk '/^\[/ { key = $0; print; next } NF { print key " " $0 }'
    rm -f "$WINEPREFIX/drive_c/snapshot.reg"
  done
}

timeout -k 5 180 wineboot --init >/dev/null 2>&1 || fail "wineboot could not make the prefix"
timeout -k 5 120 wineserver -w || fail "the new prefix's programs did not end"
snapshot >"$work/before.txt"

cp "$setup" "$WINEPREFIX/drive_c/setup.exe"
wine_wait 'C:\setup.exe' /S || fail "the silent install exited with $?: $(cat "$work/wine.out")"

app="$WINEPREFIX/drive_c/Program Files/Vellomar"
for file in bin/Vellomar.exe bin/vellomar-convert.exe Uninstall.exe licenses/SOURCES.txt; do
  [ -f "$app/$file" ] || fail "the install has no $file"
done
for folder in "$app"/licenses/*/; do
  [ -s "$folder/SOURCE" ] || fail "the licence folder $folder does not say where its source comes from"
done
# For all users, as the install asks for administrator rights.
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vellomar"
for link in Vellomar.lnk Uninstall.lnk; do
  [ -f "$menu/$link" ] || fail "no $link in the Start menu's Vellomar folder"
done

# The install changes the registry under its own keys only: the list of installed programs, the
# program's "Open with" entry and the install folder's record. Nothing else is added or removed.
rm "$WINEPREFIX/drive_c/setup.exe"
snapshot >"$work/installed.txt"
own='^\[HKEY_LOCAL_MACHINE\\Software\\(Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vellomar|Classes\\Applications\\Vellomar\.exe|Vellomar)[]\\]'
diff "$work/before.txt" "$work/installed.txt" | grep '^[<>]' | sed 's/^. //' >"$work/changes.txt" || true
grep -q '^\[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vellomar\] "DisplayName"="Vellomar"' \
  "$work/changes.txt" || fail "no entry in the list of installed programs"
for type in .bmp .png .jpg .jpeg; do
  grep -qF "[HKEY_LOCAL_MACHINE\\Software\\Classes\\Applications\\Vellomar.exe\\SupportedTypes] \"$type\"=\"\"" \
    "$work/changes.txt" || fail "Vellomar is not offered to open $type pictures"
done
grep '^\[HKEY' "$work/changes.txt" | grep -Ev "$own" >"$work/foreign.txt" || true
[ ! -s "$work/foreign.txt" ] || fail "the install changed registry keys not its own: $(head -5 "$work/foreign.txt")"

# A second install over the first, as an update runs: it takes the old one away first, silently.
cp "$setup" "$WINEPREFIX/drive_c/setup.exe"
wine_wait 'C:\setup.exe' /S || fail "the silent install over an installed one exited with $?"
rm "$WINEPREFIX/drive_c/setup.exe"
snapshot >"$work/reinstalled.txt"
diff "$work/installed.txt" "$work/reinstalled.txt" >"$work/diff.txt" ||
  fail "the install over an installed one differs from the first: $(head -10 "$work/diff.txt")"

# The installed converter reads PNG and JPEG as the Linux build does.
convert "$samples/picture.bmp" -strip "$work/picture.png"
convert "$samples/picture.bmp" -strip -quality 90 "$work/picture.jpg"
convert "$samples/mask.bmp" -strip -colorspace Gray "$work/mask.png"
cp "$work"/picture.png "$work"/picture.jpg "$work"/mask.png "$WINEPREFIX/drive_c/"
for args in "picture.png" "-m mask.png -s vrml picture.jpg"; do
  (cd "$work" && "$linux" $args >"$work/linux.txt") || fail "the Linux converter on $args"
  (cd "$WINEPREFIX/drive_c" && timeout -k 5 120 wine "$app/bin/vellomar-convert.exe" $args >"$work/windows.txt" 2>"$work/windows.err") ||
    fail "the installed converter on $args: $(cat "$work/windows.err")"
  cmp -s "$work/linux.txt" "$work/windows.txt" || fail "the installed converter's text for $args differs"
done
rm "$WINEPREFIX"/drive_c/picture.png "$WINEPREFIX"/drive_c/picture.jpg "$WINEPREFIX"/drive_c/mask.png
timeout -k 5 120 wineserver -w || fail "the converter's programs did not end"

# The installed window starts with its own DLLs and plugins (a missing one stops it before any
# window shows), and closes when asked as the close box asks.
WINEDEBUG=+loaddll wine "$app/bin/Vellomar.exe" </dev/null >"$work/window.out" 2>&1 &
window=$!
shown=
# grep reads the whole tree: with -q it would stop at the match, and under pipefail the writer's
# SIGPIPE would fail the test however well the window showed.
for _ in $(seq 600); do
  if xwininfo -root -tree 2>/dev/null | grep '"Vellomar": ("' >/dev/null; then shown=1; break; fi
  kill -0 "$window" 2>/dev/null || break
  sleep 0.1
done
[ -n "$shown" ] || fail "the installed window did not appear: $(tail -5 "$work/window.out")"
timeout -k 5 60 wine taskkill /IM Vellomar.exe >/dev/null 2>&1 || fail "taskkill could not ask the window to close"
for _ in $(seq 300); do kill -0 "$window" 2>/dev/null || break; sleep 0.1; done
kill -0 "$window" 2>/dev/null && fail "the window did not close when asked"
status=0
wait "$window" || status=$?
window=
[ "$status" -eq 0 ] || fail "the window ended with $status"
timeout -k 5 120 wineserver -w || fail "the window's programs did not end"

# Nothing is installed that neither program loads: every DLL beside them is one the window loaded.
(cd "$app/bin" && find . -name '*.dll' | sed 's|^\./||' | sort) >"$work/shipped.txt"
grep -o 'Loaded L"C:\\\\Program Files\\\\Vellomar\\\\bin\\\\[^"]*\.dll"' "$work/window.out" |
  sed 's|.*\\\\bin\\\\||; s|"$||; s|\\\\|/|g' | sort -u >"$work/loaded.txt"
diff "$work/shipped.txt" "$work/loaded.txt" >"$work/diff.txt" ||
  fail "the DLLs installed (<) and those the window loads (>) differ: $(cat "$work/diff.txt")"

# The uninstaller copies itself away and returns at once; waiting for the prefix's programs to
# end waits for it.
wine_wait "$app/Uninstall.exe" /S || fail "the silent uninstall exited with $?"
[ ! -e "$app" ] || fail "the uninstall left $(find "$app" | head -5)"
snapshot >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/diff.txt"; then
  head -40 "$work/diff.txt"
  fail "the prefix differs after the uninstall from before the install"
fi
echo "1 passed, 0 failed: setup installed, installed again, ran and uninstalled cleanly"
