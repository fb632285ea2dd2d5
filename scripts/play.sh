#!/usr/bin/env bash
# Builds the game (Release), generates its data and starts it. It starts from the build folder,
# outside the data, so the game finds its data beside the program and keeps the save where the
# installed game does ($XDG_DATA_HOME/vortaline), not in the build tree.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DVORTALINE_TESTS=OFF -DVORTALINE_BENCH=OFF >/dev/null
cmake --build "$top/build/release" -j"$(nproc)" --target vortaline
cd "$top/build/release"
exec "$top/build/release/vortaline"
