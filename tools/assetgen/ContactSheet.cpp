// Lays every picture out in rows on a mid-tone backdrop with the file name under each group.
#include "tools/assetgen/ContactSheet.h"

#include <cairo.h>

#include <algorithm>

#include "tools/assetgen/ArtKit.h"

namespace assetgen {
namespace {

constexpr int kSheetWidth = 2000;

// A picture as a cairo surface: alpha inverted back, colour-keyed pixels cleared.
cairo_surface_t* ToSurface(const clipfile::Picture& picture, int colourKey) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const size_t i = size_t(y) * picture.width + x;
      const int b = picture.bgr[i * 3], g = picture.bgr[i * 3 + 1], r = picture.bgr[i * 3 + 2];
      int a = picture.alpha.empty() ? 255 : 255 - picture.alpha[i];
      if (picture.alpha.empty() && colourKey >= 0 && ((r << 16) | (g << 8) | b) == colourKey) a = 0;
      uint32_t* p = reinterpret_cast<uint32_t*>(data + size_t(y) * stride) + x;
      *p = uint32_t(a) << 24 | uint32_t(r * a / 255) << 16 | uint32_t(g * a / 255) << 8 | uint32_t(b * a / 255);
    }
  cairo_surface_mark_dirty(surface);
  return surface;
}

struct Item {
  const std::string* name;
  const clipfile::File* file;
  double scale;
  int width, height;  // of the group on the sheet
};

}  // namespace

bool WriteContactSheet(const std::string& path,
                       const std::vector<std::pair<std::string, clipfile::File>>& clips) {
  // Every distinct look: each frame of each sequence, big pictures halved.
  std::vector<Item> items;
  for (const auto& [name, file] : clips) {
    int w = 0, h = 0;
    for (const clipfile::Sequence& s : file.sequences)
      for (const clipfile::Frame& f : s.frames) {
        const clipfile::Picture& p = file.pictures[f.pictureIndex];
        w += p.width + 4;
        h = std::max(h, p.height);
      }
    const double scale = std::max(w, h) > 420 ? 0.5 : 1.0;
    items.push_back({&name, &file, scale, std::max(int(w * scale), 110), int(h * scale) + 16});
  }
  // Flow layout.
  std::vector<std::pair<double, double>> places;
  double x = 10, y = 10, rowHeight = 0;
  for (const Item& item : items) {
    if (x + item.width > kSheetWidth - 10) {
      x = 10;
      y += rowHeight + 14;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += item.width + 16;
    rowHeight = std::max<double>(rowHeight, item.height);
  }
  const int height = int(y + rowHeight + 20);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetWidth, height);
  cairo_t* cr = cairo_create(sheet);
  SetColour(cr, 0x3A3F58);
  cairo_paint(cr);
  for (size_t k = 0; k < items.size(); ++k) {
    const Item& item = items[k];
    double px = places[k].first;
    const double py = places[k].second;
    for (const clipfile::Sequence& s : item.file->sequences)
      for (const clipfile::Frame& f : s.frames) {
        const clipfile::Picture& p = item.file->pictures[f.pictureIndex];
        cairo_surface_t* surface = ToSurface(p, f.colourKey);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        cairo_scale(cr, item.scale, item.scale);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(surface);
        px += (p.width + 4) * item.scale;
      }
    TextLook label;
    label.size = 10;
    label.bold = false;
    label.shadow = 0;
    label.colour = 0xE0E0E0;
    DrawTextLeft(cr, *item.name, places[k].first, py + item.height - 6, label);
  }
  const bool ok = cairo_surface_write_to_png(sheet, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace assetgen
