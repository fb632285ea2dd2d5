// A cairo drawing surface that turns into a clip-file picture: the generator draws every
// picture on one of these and takes the pixels out as BGR plus the inverted alpha map.
#pragma once
#include <cairo.h>

#include "engine/clip/ClipFileWriter.h"

namespace assetgen {

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* Cr() const { return cr; }
  cairo_surface_t* Surface() const { return surface; }
  int Width() const { return width; }
  int Height() const { return height; }

  // The pixels as a picture of the given type. Opaque types drop coverage (draw opaque art);
  // alpha types keep the colour unpremultiplied and store 0 opaque .. 255 transparent.
  clipfile::Picture Take(int type) const;

 private:
  int width, height;
  cairo_surface_t* surface;
  cairo_t* cr;
};

}  // namespace assetgen
