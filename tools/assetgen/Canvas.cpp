// Cairo surface to clip-file picture conversion.
#include "tools/assetgen/Canvas.h"

namespace assetgen {

// The constructor makes an ARGB32 image surface and a drawing context on it. Both belong to the
// Canvas and the destructor releases them, the context before its surface, which is why copying is
// deleted.
Canvas::Canvas(int width, int height) : width(width), height(height) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cr = cairo_create(surface);
}

Canvas::~Canvas() {
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

clipfile::Picture Canvas::Take(int type) const {
  // Flushing first makes any drawing cairo still holds reach the memory read below.
  cairo_surface_flush(surface);
  clipfile::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.type = type;
  // Only kRawAlpha and kJpegAlpha fill an alpha map. Other types take the premultiplied channels
  // as they stand and leave alpha empty.
  const bool withAlpha = type == clipfile::kRawAlpha || type == clipfile::kJpegAlpha;
  picture.bgr.resize(size_t(width) * height * 3);
  if (withAlpha) picture.alpha.resize(size_t(width) * height);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // A row can be wider than width * 4 bytes, so rows are found through the stride.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const int a = p >> 24;
      int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      // This reverses the premultiply, for example a = 128 and r = 64 give 64 * 255 / 128 = 127.
      // Fully clear pixels are skipped, which avoids dividing by zero, and their colour stays 0.
      if (withAlpha && a > 0 && a < 255) {
        // Cairo keeps premultiplied colour; the blitter wants the plain colour.
        r = r * 255 / a;
        g = g * 255 / a;
        b = b * 255 / a;
      }
      const size_t i = size_t(y) * width + x;
      picture.bgr[i * 3] = uint8_t(b);
      picture.bgr[i * 3 + 1] = uint8_t(g);
      picture.bgr[i * 3 + 2] = uint8_t(r);
      // The stored value is inverted: a = 255 becomes 0 and a = 0 becomes 255.
      if (withAlpha) picture.alpha[i] = uint8_t(255 - a);
    }
  }
  return picture;
}

}  // namespace assetgen
