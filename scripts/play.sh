#!/usr/bin/env bash
# Builds the game (Release), generates its data and starts it. It starts from the build folder,
# outside the data, so the game finds its data beside the program and keeps the save where the
# installed game does ($XDG_DATA_HOME/vortaline), not in the build tree.
# With the packages there and the build current, the game starts within a second: the build
# is configured once (a build re-runs CMake itself when a CMakeLists.txt changed) and Ninja finds
# nothing to do in a fraction of the time Make takes to walk its targets.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/release"
"$top/scripts/setup.sh"
# A build folder an earlier version configured for Make is configured again for Ninja.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORTALINE_TESTS=OFF -DVORTALINE_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vortaline | { grep -v -x -e 'ninja: no work to do.' -e '\[0/[0-9]*\] Re-checking globbed directories\.\.\.' || true; }
cd "$build"
exec "$build/vortaline"
