#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once optimised, once under
# AddressSanitizer + UndefinedBehaviorSanitizer, once built for Windows and run under Wine (with the
# setup program, installed and uninstalled there); builds the Debian package and
# checks it with lintian; then runs each fuzz target for FUZZ_SECONDS (default 50) seconds, where any
# finding fails the run. Compiles through ccache when it is there.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step says when it starts, so a CI log shows what each one costs.
step() { echo "== $* (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }

step "setup"
scripts/setup.sh --windows

if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1

jobs=$(nproc)
for preset in default sanitize; do
  step "$preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  step "$preset tests"
  ctest --preset "$preset" -j "$jobs"
done

# After the default preset: its converter is the one the Windows converter must match.
step "windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
step "Windows setup program"
cmake --build --preset windows --target package
step "windows tests (under Wine)"
ctest --preset windows -j "$jobs"

step "Debian package"
cmake --build --preset default --target package
lintian --fail-on error build/default/vellomar_*.deb

step "fuzzing"
scripts/fuzz.sh "${FUZZ_SECONDS:-50}"
step "done"
