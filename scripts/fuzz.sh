#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer + ASan + UBSan) and runs each fuzz target for SECONDS
# (default 50), starting from seeds made of the sample bitmaps the loader tests use, of PNG and
# JPEG samples, and of texts in every form the reader takes (fuzz/reading_seeds):
#   bmp_fuzzer      bytes into the in-memory loader, with the application's own limits;
#   convert_fuzzer  a picture and a mask written to files, the mask rules, and the encoder's lines
#                   checked against a reference encoder, then read back to the same values;
#   reading_fuzzer  text into the SFImage reader, whole and in small chunks, which must agree.
# Any finding (crash, sanitizer report, leak, unexpected exception, timeout, memory beyond
# 1024 MB: the largest picture twice, as the targets hold it, and the loader's 64 MiB beside it)
# fails the script; the input that caused it is kept in build/fuzz/findings.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-50}
build=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target bmp_fuzzer convert_fuzzer reading_fuzzer fuzz_seeds

findings=$build/findings
rm -rf "$build/seeds" "$findings"
mkdir -p "$findings"
"$build/fuzz/fuzz_seeds" "$build/seeds/bmp_fuzzer" "$build/seeds/convert_fuzzer"
mkdir -p "$build/seeds/reading_fuzzer"
cp fuzz/reading_seeds/* "$build/seeds/reading_fuzzer/"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in bmp_fuzzer convert_fuzzer reading_fuzzer; do
  corpus=$build/corpus/$target
  mkdir -p "$corpus"
  echo "== fuzzing $target for ${seconds}s"
  # New inputs go into the first folder, which persists between runs; the seeds are read only.
  "$build/fuzz/$target" "$corpus" "$build/seeds/$target" \
    -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=1024 \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 2>"$build/$target.log" || {
    tail -n 60 "$build/$target.log" >&2
    echo "fuzz: $target finding kept in $findings" >&2
    exit 1
  }
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$build/$target.log" || true
done
