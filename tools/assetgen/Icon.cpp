// The desktop icon, drawn at every size rather than scaled down, so the small ones stay sharp.
#include "tools/assetgen/Icon.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "engine/core/DataFiles.h"
#include "tools/assetgen/ArtKit.h"

namespace assetgen {

namespace {

cairo_surface_t* DrawIcon(int size) {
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
  cairo_surface_flush(surface);
  return surface;
}

// One icon as an array of 0xAARRGGBB words, top row first, its colours no longer multiplied by
// their alpha as cairo keeps them.
void WriteArray(std::string& out, const char* name, int size) {
  cairo_surface_t* surface = DrawIcon(size);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  out += "extern const uint32_t " + std::string(name) + "[" + std::to_string(size) + " * " + std::to_string(size) +
         "] = {\n";
  char word[16];
  for (int y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < size; ++x) {
      const uint32_t pixel = row[x];
      const uint32_t alpha = pixel >> 24;
      uint32_t plain = pixel & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t channel = (pixel >> shift) & 255;
        plain |= (alpha ? std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha) : 0) << shift;
      }
      std::snprintf(word, sizeof word, "0x%08X,", plain);
      out += (x % 8 == 0 ? "  " : " ") + std::string(word) + (x % 8 == 7 || x == size - 1 ? "\n" : "");
    }
  }
  out += "};\n";
  cairo_surface_destroy(surface);
}

}  // namespace

bool WriteIcon(int size, const std::string& path) {
  cairo_surface_t* surface = DrawIcon(size);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

bool WriteWindowIcons(const std::string& path) {
  std::string out =
      "// Written by assetgen --window-icons: the window's own icons, large and small.\n"
      "#include \"app/WindowIcons.h\"\n\n";  // its declarations check the sizes
  WriteArray(out, "kWindowIconLarge", kWindowIconSizes[0]);
  WriteArray(out, "kWindowIconSmall", kWindowIconSizes[1]);
  return vortaline::WriteFileAtomically(path, out.data(), out.size());
}

}  // namespace assetgen
