#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the libraries the windows preset links: Qt 6 base, libspng
# and libjpeg-turbo, from the source packages of the very versions installed for the Linux build.
# Each goes into its own folder under the cache, named after its version and a hash of how it was
# built; a folder that is already there is kept, so a second run costs nothing.
#
#   windows-deps.sh            fetch and build the picture libraries if missing, write the index
#   windows-deps.sh --with-qt  the same, and Qt (for the windows preset with the window)
#   windows-deps.sh --print    print the cache folder (what the windows preset reads)
#
# VELLOMAR_WINDOWS_DEPS names the cache folder (default /var/cache/vellomar/windows). The index,
# prefixes.cmake in that folder, lists the install folders for cmake/mingw-w64-x86_64.cmake.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cache=${VELLOMAR_WINDOWS_DEPS:-/var/cache/vellomar/windows}
with_qt=""
case "${1:-}" in
  --print) echo "$cache"; exit 0 ;;
  --with-qt) with_qt=1 ;;
  "") ;;
  *) echo "usage: $0 [--with-qt|--print]" >&2; exit 2 ;;
esac

toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=${VELLOMAR_JOBS:-$(nproc)}
work=$cache/work
mkdir -p "$cache" "$work"

log() { echo "windows-deps: $*"; }

# The Debian archive this machine installs from, read from its apt sources (never edited).
debian_mirror() {
  local uri
  uri=$(awk '
    /^URIs:/ { uri = $2 }
    /^Suites:/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+$/) { print uri; exit } }
    /^deb / { print $2; exit }' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

# apt with a configuration of our own: a deb-src list and state and cache folders under $cache.
private_apt() {
  local dir=$cache/apt
  if [ ! -f "$dir/sources.list" ]; then
    mkdir -p "$dir/lists/partial" "$dir/archives/partial" "$dir/parts"
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(debian_mirror) $codename main" \
      >"$dir/sources.list"
  fi
  apt-get -q \
    -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts" \
    -o Dir::State="$dir" -o Dir::State::Lists="$dir/lists" -o Dir::State::status=/var/lib/dpkg/status \
    -o Dir::Cache="$dir" -o Dir::Cache::archives="$dir/archives" \
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
    -o APT::Sandbox::User=root "$@"
}

apt_updated=""
# Unpacks source package $1 at version $2 into $work and prints the folder.
fetch_source() {
  local name=$1 version=$2 upstream=${2#*:}
  upstream=${upstream%-*}
  local dir=$work/$name-$upstream
  if [ ! -f "$dir/.unpacked" ]; then
    if [ -z "$apt_updated" ]; then
      private_apt update >&2
      apt_updated=1
    fi
    rm -rf "$dir"
    (cd "$work" && private_apt source --only-source "$name=$version" >&2)
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Version of the installed Debian package $1's source, as in "libspng 0.7.3-3".
installed_source_version() {
  dpkg-query -W -f='${source:Version}' "$1"
}

# Install folder for $1 at $2 built with options $3 (the toolchain file counts as an option).
prefix_for() {
  local hash
  hash=$(printf '%s\n' "$3" | cat - "$toolchain" | sha256sum | cut -c1-12)
  echo "$cache/$1-${2//:/_}-$hash"
}

# What the setup program ships of a library's terms: Debian's record of its copyright and
# licences, and the full texts of Qt's LGPL and of the GPL it builds on.
keep_licences() { # source-folder prefix
  local dir=$2/share/licenses
  mkdir -p "$dir"
  cp "$1/debian/copyright" "$dir/copyright"
  local text
  for text in LGPL-3.0-only.txt GPL-3.0-only.txt; do
    [ ! -f "$1/LICENSES/$text" ] || cp "$1/LICENSES/$text" "$dir/"
  done
}

cmake_package() { # name version options... ; builds and installs when its prefix is missing
  local name=$1 version=$2
  shift 2
  local prefix
  prefix=$(prefix_for "$name" "$version" "$*")
  if [ -f "$prefix/.complete" ]; then
    log "$name $version: cached in $prefix"
    [ -d "$prefix/share/licenses" ] || keep_licences "$(fetch_source "$name" "$version")" "$prefix"
    echo "$prefix" >>"$cache/prefixes.new"
    return
  fi
  local src build
  src=$(fetch_source "$name" "$version")
  build=$work/build-$(basename "$prefix")
  log "$name $version: building into $prefix"
  local start=$SECONDS
  rm -rf "$build" "$prefix"
  cmake -S "$src" -B "$build" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -40 "$build.log"; exit 1; }
  keep_licences "$src" "$prefix"
  touch "$prefix/.complete"
  rm -rf "$build"
  log "$name $version: built in $((SECONDS - start)) s"
  echo "$prefix" >>"$cache/prefixes.new"
}

rm -f "$cache/prefixes.new"

# Only what the window and its tests use: Core, Gui, Widgets, Test; the windows and offscreen
# platform plugins and the Windows style. OpenGL stays on (dynamic), as the windows platform
# plugin of this version does not build without it. Debian's own Qt gives the host tools. The
# toolchain's 64-bit file offsets stay out: Qt has its own, and the macro breaks its sources.
# Tablet events are off: Debian's source lacks the tablet library's header (its licence keeps it
# out), which the windows platform plugin includes for them.
if [ -n "$with_qt" ]; then
  cmake_package qt6-base "$(installed_source_version qt6-base-dev)" \
    -DCMAKE_C_FLAGS= -DCMAKE_CXX_FLAGS= \
    -DQT_HOST_PATH=/usr -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DINPUT_opengl=dynamic \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_accessibility=OFF -DFEATURE_xml=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_tabletevent=OFF
fi

# The picture libraries as static archives, so that the programs carry them inside. zlib comes
# from Debian's mingw-w64 package.
spng=$(installed_source_version libspng-dev)
# Its build fails with the shared library turned off; that one is built too, and left unused.
cmake_package libspng "$spng" -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF
# This build system installs libspng_static.a and a module named libspng with the shared library's
# flags; the module the project looks for is spng, as Debian's build names it.
spng_prefix=$(tail -n 1 "$cache/prefixes.new")
cat >"$spng_prefix/lib/pkgconfig/spng.pc" <<PC
prefix=$spng_prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: spng
Description: PNG decoding and encoding library
Version: ${spng%-*}
Requires: zlib
Libs: -L\${libdir} -lspng_static
Cflags: -I\${includedir} -DSPNG_STATIC
PC

cmake_package libjpeg-turbo "$(installed_source_version libturbojpeg0-dev)" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF -DREQUIRE_SIMD=ON

mv "$cache/prefixes.new" "$cache/prefixes.txt"
