// Hit testing shared by the widgets.
#include "engine/clip/OClipControl.h"

#include "engine/bitmap/OBitmap.h"

namespace {
// Truncates toward zero, holding far-off positions inside int.
int ToInt(double value) {
  // NaN fails the test and gives 0; values at or below -1e9 clamp to -1000000000.
  if (!(value > -1e9)) return value != value ? 0 : -1000000000;
  return value > 1e9 ? 1000000000 : int(value);
}
}  // namespace

bool OClipControl::InsideBox(int px, int py) const {
  // Width and height are added to the origin, so a box 10 wide at x 0 hits px 0 through 10, which
  // is eleven columns.
  return x <= px && px <= x + width && y <= py && py <= y + height;
}

bool OClipControl::IsTransparentAt(int px, int py) const {
  const OBitmap* shown = layers.empty() ? nullptr : layers[0];
  if (!shown) return true;
  const int left = ToInt(x + shown->offsetX);
  const int top = ToInt(y + shown->offsetY);
  // Widening to long long keeps the subtraction from overflowing whatever left and px are.
  const long long column = static_cast<long long>(px) - left, row = static_cast<long long>(py) - top;
  const int w = shown->Width(), h = shown->Height();
  if (column < 0 || row < 0 || column >= w || row >= h) return true;
  const unsigned char* bottom = shown->Pixels();
  if (!bottom) return true;
  // Rows are stored bottom-up at three bytes a pixel, so row 0 is read from the last stored line.
  const unsigned char* p = bottom + (h - 1 - row) * shown->Stride() + column * 3;  // inside: checked above
  const int colour = p[0] | p[1] << 8 | p[2] << 16;
  return colour == shown->colourKey;
}
