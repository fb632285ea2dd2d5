#!/usr/bin/env bash
# Builds the game (Release), generates its data and starts it from the data directory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DVORTALINE_TESTS=OFF -DVORTALINE_BENCH=OFF >/dev/null
cmake --build "$top/build/release" -j"$(nproc)" --target vortaline
cd "$top/build/release/data" 2>/dev/null || cd "$top/build/release"
exec "$top/build/release/vortaline"
