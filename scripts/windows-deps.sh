#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the libraries the windows preset links: Qt 6 base, libspng,
# libjpeg-turbo and expat, from the source packages of the very versions installed for the Linux build.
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

# The Debian archives and suites this machine installs from (the release, its updates, its
# security fixes), read from its apt sources (never edited), as deb-src lines for our own list.
debian_source_lines() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  {
    awk '
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) print uri, $i }
      /^deb / { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++; print $i, $(i + 1) }
    ' /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list /etc/apt/sources.list 2>/dev/null || true
  } | awk -v codename="$codename" '
      $1 ~ /\/debian(-security)?\/?$/ && ($2 == codename || index($2, codename "-") == 1) && !seen[$0]++ {
        printf "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] %s %s main\n", $1, $2
        found = 1
      }
      END { if (!found) printf "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian %s main\n", codename }'
}

# apt with a configuration of our own: a deb-src list and state and cache folders under $cache.
private_apt() { # apt-get|apt-cache ARGS...
  local dir=$cache/apt tool=$1
  shift
  "$tool" -q \
    -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts" \
    -o Dir::State="$dir" -o Dir::State::Lists="$dir/lists" -o Dir::State::status=/var/lib/dpkg/status \
    -o Dir::Cache="$dir" -o Dir::Cache::archives="$dir/archives" \
    -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
    -o APT::Sandbox::User=root "$@"
}
mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/apt/parts"
debian_source_lines >"$cache/apt/sources.list"

apt_updated=""
# Unpacks source package $1 at version $2 into $work and prints the folder.
fetch_source() {
  local name=$1 version=$2 upstream=${2#*:}
  upstream=${upstream%-*}
  local dir=$work/$name-$upstream
  if [ ! -f "$dir/.unpacked" ]; then
    if [ -z "$apt_updated" ]; then
      private_apt apt-get update >&2
      apt_updated=1
    fi
    rm -rf "$dir"
    # A security update may have replaced the installed revision in the archive since; the newest
    # revision of the same upstream version is then taken (its fixes are what a new machine gets).
    local candidate
    for candidate in "$version" $(private_apt apt-cache showsrc --only-source "$name" |
      awk '/^Version:/ { print $2 }' | sort -ruV); do
      [ "${candidate%-*}" = "${2%-*}" ] || continue
      [ "$candidate" = "$version" ] || log "$name $version is not in the archive; trying $candidate" >&2
      (cd "$work" && private_apt apt-get source --only-source "$name=$candidate" >&2) && break
    done
    [ -d "$dir" ] || { log "$name: the archive has no source of upstream version $upstream" >&2; exit 1; }
    echo "$name $candidate" >"$dir/.unpacked"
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
  echo "Built from Debian's source package $(cat "$1/.unpacked")." >"$dir/SOURCE"
  local text
  for text in LGPL-3.0-only.txt GPL-3.0-only.txt; do
    [ ! -f "$1/LICENSES/$text" ] || cp "$1/LICENSES/$text" "$dir/"
  done
}

# Builds and installs when its prefix is missing. $source_subdir, if set, is the folder of the
# source that holds the CMake project.
cmake_package() { # name version options...
  local name=$1 version=$2
  shift 2
  local prefix
  prefix=$(prefix_for "$name" "$version" "$*")
  if [ -f "$prefix/.complete" ]; then
    log "$name $version: cached in $prefix"
    [ -f "$prefix/share/licenses/SOURCE" ] || keep_licences "$(fetch_source "$name" "$version")" "$prefix"
    echo "$prefix" >>"$cache/prefixes.new"
    return
  fi
  local src build
  src=$(fetch_source "$name" "$version")
  ! declare -F "prepare_$name" >/dev/null || "prepare_$name" "$src"
  build=$work/build-$(basename "$prefix")
  log "$name $version: building into $prefix"
  local start=$SECONDS
  rm -rf "$build" "$prefix"
  cmake -S "$src/${source_subdir:-}" -B "$build" -G Ninja -Wno-dev \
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
# out), which the windows platform plugin includes for them. DirectWrite fonts are off: this
# version builds their font database into Gui only with Direct2D, and the platform plugin would
# then miss it; GDI's font database draws the window's fonts.
if [ -n "$with_qt" ]; then
  cmake_package qt6-base "$(installed_source_version qt6-base-dev)" \
    -DCMAKE_C_FLAGS= -DCMAKE_CXX_FLAGS= \
    -DQT_HOST_PATH=/usr -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DINPUT_opengl=dynamic \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_accessibility=OFF -DFEATURE_xml=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_tabletevent=OFF \
    -DFEATURE_directwrite3=OFF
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

# The XML parser for reading X3D scenes back, as a static archive too. Debian's security fixes
# test `XML_DTD == 1`, as its autotools build defines the macro; expat's CMake build defines it
# empty unless told the value.
prepare_expat() { sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$1/expat/expat_config.h.cmake"; }
source_subdir=expat cmake_package expat "$(installed_source_version libexpat1-dev)" \
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
  -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF

mv "$cache/prefixes.new" "$cache/prefixes.txt"
