#!/usr/bin/env bash
# Builds and runs the whole suite: a plain build, a build under AddressSanitizer and
# UndefinedBehaviorSanitizer, short bounded fuzzing runs, and prints the benchmark figures.
# VORTALINE_QUICK=1 runs the plain build only.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
jobs=$(nproc)

cmake -S "$top" -B "$top/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build/test" -j"$jobs"
(cd "$top/build/test" && ctest --output-on-failure -j"$jobs" --timeout 300 | tee "$top/build/test/ctest.out")
"$top/scripts/skipped.sh" "$top/build/test" "$top/build/test/ctest.out"
[ "${VORTALINE_QUICK:-0}" = 1 ] && exit 0

# -O1 keeps the sanitized run quick; asserts stay on.
cmake -S "$top" -B "$top/build/asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DVORTALINE_SANITIZE=ON -DVORTALINE_BENCH=OFF >/dev/null
cmake --build "$top/build/asan" -j"$jobs"
(cd "$top/build/asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$top/tests/lsan.supp" \
  ctest --output-on-failure -j"$jobs" --timeout 600 | tee "$top/build/asan/ctest.out")
"$top/scripts/skipped.sh" "$top/build/asan" "$top/build/asan/ctest.out"

"$top/scripts/fuzz.sh"

# Benchmarks print their figures; none of them fails the run on a time.
figures=$(mktemp -d)
trap 'rm -rf "$figures"' EXIT
for b in "$top"/build/test/bench/*/bench_*; do
  [ -x "$b" ] || continue
  # Only the two compared below write a table: the CSV writer aborts on counters that differ
  # between a binary's benchmarks.
  out=()
  case $(basename "$b") in
    bench_bitmap|bench_screen|bench_sound) out=(--benchmark_out="$figures/$(basename "$b").csv" --benchmark_out_format=csv);;
  esac
  VORTALINE_DATA="$top/build/test/data" "$b" --benchmark_min_time=0.2 "${out[@]}"
done

# Drawing against a plain memory copy of the same bytes (BM_FrameCopy), CPU time of this run.
cpu_us() {  # file benchmark
  awk -F, -v name="\"$2\"" '$1 == name {
    f = $5 == "ns" ? 0.001 : $5 == "ms" ? 1000 : $5 == "s" ? 1000000 : 1; print $4 * f; exit }' "$1" 2>/dev/null || true
}
copy=$(cpu_us "$figures/bench_bitmap.csv" BM_FrameCopy)
frame=$(cpu_us "$figures/bench_bitmap.csv" BM_GameFrame)
screen=$(cpu_us "$figures/bench_screen.csv" OneFrame)
if [ -n "$copy" ] && [ -n "$frame" ] && [ -n "$screen" ]; then
  awk -v c="$copy" -v f="$frame" -v s="$screen" 'BEGIN {
    printf "Against the plain copy (%.1f us): BM_GameFrame %.1f us = %.2fx (goal 4x), OneFrame %.1f us = %.2fx (goal 6x)\n",
      c, f, f / c, s, s / c }'
fi

# What the sound device holds the frame loop for, against what SDL's own open and close take.
real_ms() {  # file benchmark
  awk -F, -v name="\"$2/iterations:20/manual_time\"" '$1 == name {
    f = $5 == "ns" ? 0.000001 : $5 == "us" ? 0.001 : $5 == "s" ? 1000 : 1; print $3 * f; exit }' "$1" 2>/dev/null || true
}
snd_play=$(real_ms "$figures/bench_sound.csv" BM_PlayOnAClosedDevice)
snd_idle=$(real_ms "$figures/bench_sound.csv" BM_IdleThatClosesTheDevice)
snd_open=$(real_ms "$figures/bench_sound.csv" BM_SdlOpenItself)
snd_close=$(real_ms "$figures/bench_sound.csv" BM_SdlCloseItself)
if [ -n "$snd_play" ] && [ -n "$snd_idle" ] && [ -n "$snd_open" ] && [ -n "$snd_close" ]; then
  awk -v p="$snd_play" -v i="$snd_idle" -v o="$snd_open" -v c="$snd_close" 'BEGIN {
    printf "Sound device on the frame loop: the Play that opens it %.3f ms (SDL open %.3f ms), the Idle that closes it %.3f ms (SDL close %.3f ms)\n",
      p, o, i, c }'
fi

# The real program on a virtual display: start-up, idle and demo CPU, peak memory (printed only).
BARE_WINDOW="$top/build/test/bench/window/bare_window" \
  "$top/scripts/desktop_figures.sh" "$top/build/test/vortaline" "$top/build/test/data"
# What the X server holds after a full-screen round trip (printed only).
"$top/scripts/x_server_figures.sh" "$top/build/test/vortaline"
# Start-up with hostile data files beside the game's own (printed only).
"$top/scripts/hostile_figures.sh" "$top/build/test"
# What the play command spends before the game when nothing changed (printed only).
"$top/scripts/play_figures.sh"
echo "All tests passed."
