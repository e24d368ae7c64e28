#!/usr/bin/env bash
# Installs, with apt-get, whatever the build and the tests need and this machine lacks.
# With --windows, then cross-builds Qt and the picture and XML libraries for Windows
# (scripts/windows-deps.sh), once per machine: the tests need them, starting the window does not.
# Idempotent: when every package is present it only asks dpkg, and a built library is kept.
set -euo pipefail
windows=""
case "${1:-}" in
  --windows) windows=1 ;;
  "") ;;
  *) echo "usage: $0 [--windows]" >&2; exit 2 ;;
esac

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev
  libspng-dev libturbojpeg0-dev zlib1g-dev # PNG and JPEG pictures (VELLOMAR_WITH_PNG_JPEG)
  libexpat1-dev nlohmann-json3-dev # reading X3D XML and X3D JSON texts back
  qt6-base-dev qt6-qpa-plugins
  clang libclang-rt-14-dev
  fonts-dejavu-core
  fonts-liberation2 # the window's font, "MS Sans Serif", is drawn in Liberation Sans: same metrics
  xvfb xauth
  x11-utils imagemagick # xwininfo finds a window, import saves it; convert writes test pictures
  openbox # scripts/screenshot.sh: a real window manager draws the frame, title bar and icon
  g++-mingw-w64-x86-64-posix googletest wine wine64 # the windows preset, its tests under Wine
  libz-mingw-w64-dev nasm # zlib for the Windows build; nasm for libjpeg-turbo's SIMD code
  nsis # the Windows setup program (CPack NSIS)
  ccache # scripts/test.sh compiles through it when present
  dpkg-dev file lintian # the Debian package: dpkg-shlibdeps and file find its dependencies
  desktop-file-utils # desktop-file-validate checks the desktop entry the package installs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

[ -z "$windows" ] || "$(dirname "$0")/windows-deps.sh" --with-qt
