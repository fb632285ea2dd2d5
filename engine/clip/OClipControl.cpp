// Hit testing shared by the widgets.
#include "engine/clip/OClipControl.h"

#include "engine/bitmap/OBitmap.h"

bool OClipControl::InsideBox(int px, int py) const {
  return x <= px && px <= x + width && y <= py && py <= y + height;
}

bool OClipControl::IsTransparentAt(int px, int py) const {
  const OBitmap* shown = layers.empty() ? nullptr : layers[0];
  if (!shown) return true;
  const int left = int(x + shown->offsetX);
  const int top = int(y + shown->offsetY);
  const int column = px - left, row = py - top;
  const int w = shown->Width(), h = shown->Height();
  if (column < 0 || row < 0 || column >= w || row >= h) return true;
  const unsigned char* bottom = shown->Pixels();
  if (!bottom) return true;
  const unsigned char* p = bottom + (h - 1 - row) * shown->Stride() + column * 3;
  const int colour = p[0] | p[1] << 8 | p[2] << 16;
  return colour == shown->colourKey;
}
