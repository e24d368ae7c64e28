#!/bin/sh
# A private, throwaway Wine prefix for the Windows tests.
#   wine-prefix.sh PREFIX start              make a new prefix and start its server
#   wine-prefix.sh PREFIX start-shown        the same, its programs' windows on the X display in DISPLAY
#   wine-prefix.sh PREFIX run PROGRAM ARGS   run a Windows program in it (ctest's emulator)
#   wine-prefix.sh PREFIX show PROGRAM ARGS  the same on the X display (a prefix started shown)
#   wine-prefix.sh PREFIX stop               end its server and delete it
# VELLOMAR_WINE_DLL_FOLDERS, host folders separated by ":", are where the programs' DLLs are.
set -eu
prefix=$1
action=$2
shift 2

export WINEPREFIX="$prefix"
export WINEDEBUG=-all              # also silences Debian's note about the missing 32-bit Wine
# No offer to install .NET or a browser engine; no menu entries, icons or file-type associations
# written for the host's desktop when a test registers a file type or a shortcut: those go into the
# prefix, which stop deletes.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_DATA_HOME="$prefix/xdg-data" XDG_CONFIG_HOME="$prefix/xdg-config"
export WINEARCH=win64
export LC_ALL=C.UTF-8              # Wine reads arguments and file names from the host as UTF-8
display=${DISPLAY:-}
unset DISPLAY WAYLAND_DISPLAY      # the tests have no window; keep Wine off any display

# Wine's own search path for DLLs; its Z: drive is the host's root folder.
if [ -n "${VELLOMAR_WINE_DLL_FOLDERS:-}" ]; then
  WINEPATH=$(printf '%s' "$VELLOMAR_WINE_DLL_FOLDERS" | sed 's|:/|;Z:/|g; s|^|Z:|')
  export WINEPATH
fi

case "$action" in
  start | start-shown)
    # The first program of a prefix picks the display driver for all that follow it.
    [ "$action" = start ] || export DISPLAY="$display"
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    mkdir -p "$prefix"
    # The server and the helpers wineboot leaves running would hold on to ctest's output pipe,
    # and ctest would wait for them; they write to a log file instead.
    log="$prefix/start.log"
    if ! {
      wineserver --persistent      # kept up between the tests' programs, until stop
      wineboot --init
      # On a new prefix the first program that brings up cmd.exe can hang until its timeout;
      # run it once here, before any test does.
      wine cmd /c exit
      # The window's designed font: Wine's own "MS Sans Serif" is a small bitmap font; Liberation
      # Sans has the metrics of the Windows one.
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Sans Serif' /t REG_SZ /d 'Liberation Sans' /f
    } </dev/null >"$log" 2>&1; then
      cat "$log"
      exit 1
    fi
    ;;
  run)
    exec wine "$@"
    ;;
  show)
    DISPLAY=$display exec wine "$@"
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$prefix"
    ;;
  *)
    echo "usage: $0 PREFIX start|start-shown|run PROGRAM [ARGS]|show PROGRAM [ARGS]|stop" >&2
    exit 2
    ;;
esac
