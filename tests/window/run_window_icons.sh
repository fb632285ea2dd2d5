#!/usr/bin/env bash
# The real program's window carries its own icon, large and small, in the _NET_WM_ICON property
# a window manager draws on its panels and switchers: each the desktop icon of its size pixel for
# pixel, and each showing the icon's picture at the points that make it.
# Exit 77 (reported by CTest as skipped, with this message) when Xvfb, xdotool, xprop or
# ImageMagick is missing.
set -u
game=$1
data=$2
icons=$3
. "$(dirname "$0")/display.sh"
prepare_test "a look at the window's icons" "$data" xdotool xprop convert
start_xvfb 1024x768x24 || exit 1
start_game "$game" "$dir/home" "$dir/out.log" || exit 1
# Width, height, then the pixels as 0xAARRGGBB, for each icon. SDL sets them before it maps.
DISPLAY=$disp bounded xprop -id "$window" -notype -f _NET_WM_ICON 32x ' = $0+\n' _NET_WM_ICON >"$dir/icon.txt" 2>&1
stop "$gpid"
gpid=""
# One line per pixel: size, x, y, AARRGGBB.
read -r -a words <<<"$(sed -n 's/^_NET_WM_ICON = //p' "$dir/icon.txt" | tr ',' ' ')"
: >"$dir/window.txt"
i=0
while [ $((i + 1)) -lt ${#words[@]} ]; do
  w=$((words[i])) h=$((words[i + 1]))
  i=$((i + 2))
  [ "$w" -gt 0 ] && [ "$w" -le 256 ] && [ "$w" -eq "$h" ] && [ $((i + w * h)) -le ${#words[@]} ] || break
  for ((k = 0; k < w * h; ++k)); do printf '%d %d %d %08X\n' "$w" $((k % w)) $((k / w)) $((words[i + k])); done \
    >>"$dir/window.txt"
  i=$((i + w * h))
done
bad=0
for size in 32 16; do
  if ! grep -q "^$size " "$dir/window.txt"; then
    echo "the window carries no $size x $size icon"; bad=1; continue
  fi
  echo "the window carries a $size x $size icon"
  png=$icons/hicolor/${size}x$size/apps/vortaline.png
  bounded convert "$png" -depth 8 txt:- |
    sed -n "s/^\([0-9]*\),\([0-9]*\):.*#\([0-9A-F]\{6\}\)\([0-9A-F]\{2\}\).*/$size \1 \2 \4\3/p" >"$dir/desktop.txt"
  grep "^$size " "$dir/window.txt" >"$dir/own.txt"
  if ! cmp -s "$dir/own.txt" "$dir/desktop.txt"; then
    echo "its $size x $size icon is not the desktop icon of that size ($png); first differences (size x y AARRGGBB):"
    diff "$dir/own.txt" "$dir/desktop.txt" | head -n 6
    bad=1
  fi
done
# The picture itself: size, x, y, the colour there (AARRGGBB), what stands there. Each channel
# may differ by a little, as another rasteriser's edges would.
while read -r size x y want what; do
  got=$(grep -m 1 "^$size $x $y " "$dir/window.txt" | cut -d' ' -f4)
  near=${got:+1}
  for shift in 0 2 4 6; do
    [ -n "$near" ] && [ $(((0x${got:$shift:2} - 0x${want:$shift:2}) ** 2)) -gt 144 ] && near=""
  done
  [ -n "$near" ] || { echo "at $x,$y of the $size x $size icon, $what: ${got:-nothing}, not $want"; bad=1; }
done <<'EOF'
32 0 0 00000000 clear outside the rounded frame
32 16 0 6BF1DB13 the gold frame's top edge
32 4 28 FF0B1134 the night sky
32 24 8 FFF1CC31 the small gold ball
32 8 9 FF16B0C2 the small teal ball
32 18 19 FFCB332F the red ball
16 0 0 00000000 clear outside the rounded frame
16 8 0 D1C3B51B the gold frame's top edge
16 11 4 FF1A225A the night sky, with no small ball at this size
16 2 13 FF0C1338 the night sky
16 7 8 FFEF8582 the red ball's light
EOF
[ $bad -eq 0 ] && echo "both icons are the desktop icon's picture"
exit $bad
