// The desktop icon, drawn at every size rather than scaled down, so the small ones stay sharp.
#include "tools/assetgen/Icon.h"

#include <cairo.h>

#include "tools/assetgen/ArtKit.h"

namespace assetgen {

bool WriteIcon(int size, const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // Drawn on a 64-unit square; below 32 pixels the swirl and the small balls would be noise.
  cairo_scale(cr, size / 64.0, size / 64.0);
  const bool detailed = size >= 32;

  RoundRect(cr, 2, 2, 60, 60, 14);
  cairo_pattern_t* sky = cairo_pattern_create_radial(32, 30, 2, 32, 32, 44);
  AddStop(sky, 0, 0x3A4AB0);
  AddStop(sky, 0.5, palette::kNight);
  AddStop(sky, 1, palette::kNightDeep);
  cairo_set_source(cr, sky);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sky);
  if (detailed) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    DrawSwirl(cr, 32, 32, 34, 5, 0.55);
    cairo_restore(cr);
  }
  RoundRect(cr, 2, 2, 60, 60, 14);
  SetColour(cr, palette::kGold, 0.9);
  cairo_set_line_width(cr, detailed ? 2 : 3);
  cairo_stroke(cr);

  if (detailed) {
    DrawSphere(cr, 47, 17, 7, 3);
    DrawSphere(cr, 16, 18, 5, 5);
  }
  DrawSphere(cr, 31, 35, detailed ? 17 : 20, 0);

  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace assetgen
