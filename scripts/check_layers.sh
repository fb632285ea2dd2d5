#!/usr/bin/env bash
# Keeps the arrows one-way (app -> dialogs -> game -> engine -> engine/platform) and the system
# libraries inside the places that wrap them.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
status=0
complain() { echo "$1"; status=1; }

check_includes() {  # folder, forbidden include pattern, reason
  local hits
  hits=$(grep -rnE "^\s*#\s*include\s*[<\"]($2)" "$1" --include='*.h' --include='*.cpp' 2>/dev/null)
  [ -n "$hits" ] && complain "$3:
$hits"
}

check_includes engine/platform 'engine/(bitmap|clip|config|crypto|screen|sound|text|window)/|game/|dialogs/|app/' \
  "the platform layer must not include the engine above it"
check_includes engine 'game/|dialogs/|app/' "the engine must not include the game, the dialogs or the program"
check_includes game 'dialogs/|app/' "the game must not include the dialogs or the program"
check_includes dialogs 'app/' "the dialogs must not include the program"

# System libraries only where they are wrapped.
for dir in app engine game dialogs; do
  [ -d "$dir" ] || continue
  hits=$(grep -rnE '^\s*#\s*include\s*<(SDL|SDL2/)' "$dir" --include='*.h' --include='*.cpp' | grep -v '^engine/platform/sdl/')
  [ -n "$hits" ] && complain "SDL outside engine/platform/sdl:
$hits"
  hits=$(grep -rnE '^\s*#\s*include\s*<alsa/' "$dir" --include='*.h' --include='*.cpp' | grep -v '^engine/platform/alsa/')
  [ -n "$hits" ] && complain "ALSA outside engine/platform/alsa:
$hits"
  hits=$(grep -rnE '^\s*#\s*include\s*<(ft2build|freetype|fontconfig)' "$dir" --include='*.h' --include='*.cpp' | grep -v '^engine/bitmap/')
  [ -n "$hits" ] && complain "FreeType or fontconfig outside the text service in engine/bitmap:
$hits"
done
[ $status -eq 0 ] && echo "layers are clean"
exit $status
