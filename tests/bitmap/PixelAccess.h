// Reading and writing picture pixels by picture coordinates (row 0 on top) in the tests.
#pragma once
#include "engine/bitmap/OBitmap.h"

inline unsigned char* PixelAt(const OBitmap& picture, int x, int y) {
  return picture.Pixels() + static_cast<long>(picture.Height() - 1 - y) * picture.Stride() + x * 3;
}

inline int GetPixel(const OBitmap& picture, int x, int y) {
  const unsigned char* p = PixelAt(picture, x, y);
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

inline void SetPixel(OBitmap& picture, int x, int y, int colour) {
  unsigned char* p = PixelAt(picture, x, y);
  p[0] = static_cast<unsigned char>(colour);
  p[1] = static_cast<unsigned char>(colour >> 8);
  p[2] = static_cast<unsigned char>(colour >> 16);
}

// Gives the picture an alpha map of one value (the spare bytes transparent, as the reader makes them).
inline void SetAlpha(OBitmap& picture, unsigned char value) {
  int w = picture.Width(), h = picture.Height();
  delete[] picture.data->alpha;
  picture.data->alpha = new unsigned char[static_cast<size_t>(w) * h + w + 1];
  for (int i = 0; i < w * h; ++i) picture.data->alpha[i] = value;
  for (int i = w * h; i < w * h + w + 1; ++i) picture.data->alpha[i] = 255;
}

inline void SetAlphaAt(OBitmap& picture, int x, int y, unsigned char value) {
  picture.data->alpha[static_cast<size_t>(picture.Height() - 1 - y) * picture.Width() + x] = value;
}
