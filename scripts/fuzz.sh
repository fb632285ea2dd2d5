#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its seed corpus;
# any crash, leak or sanitizer finding fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${VORTALINE_FUZZ_SECONDS:-15}
build="$top/build/fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVORTALINE_FUZZ=ON \
  -DVORTALINE_TESTS=OFF -DVORTALINE_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_all
shopt -s nullglob
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/fuzz/corpus_$name"
  mkdir -p "$corpus"
  seeds="$top/fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$corpus"/ 2>/dev/null || true
  # The seeds past the readers' caps that the build wrote.
  built="$build/fuzz/seeds/${name#fuzz_}"
  [ -d "$built" ] && cp -n "$built"/* "$corpus"/ 2>/dev/null || true
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$corpus" \
    > "$build/fuzz/$name.log" 2>&1 || { tail -n 40 "$build/fuzz/$name.log"; exit 1; }
done
