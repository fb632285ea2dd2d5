/*
 * Maps a client picture onto a full-screen window while keeping its aspect. Fit centres the
 * largest rounded fit, and ScaleAxis converts coordinates on one axis both ways. ScaleArea uses
 * those conversions to copy a client rectangle into window pixels by nearest neighbour and returns
 * the window rectangle it wrote.
 */
#include "engine/platform/sdl/FullScreenScale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Rounds toward negative infinity: -7 / 2 gives -4 where C++ division gives -3.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

int ScaleAxis::ClientOf(int window) const {
  return static_cast<int>(FloorDiv(static_cast<int64_t>(window - start) * client, length));
}

// Computes ceil(c * length / client) as -floor(-c * length / client), giving the first window
// pixel at or past client coordinate c; with client 320 and length 640, c = 3 gives start + 6.
int ScaleAxis::WindowOf(int c) const {
  return start + static_cast<int>(-FloorDiv(-static_cast<int64_t>(c) * length, client));
}

FullScreenScale FullScreenScale::Fit(int clientWidth, int clientHeight, int windowWidth, int windowHeight) {
  FullScreenScale s;
  const int64_t cw = std::max(clientWidth, 1), ch = std::max(clientHeight, 1);
  const int64_t ww = std::max(windowWidth, 1), wh = std::max(windowHeight, 1);
  int64_t width = ww, height = wh;
  // Cross-multiplied aspect test. For 320x200 in 1280x1024, 256000 <= 327680, so the width fills
  // and height = (512000 + 320) / 640 = 800, starting at y 112. Sizes below 1 count as 1.
  if (ww * ch <= wh * cw)
    height = std::max<int64_t>(1, (ch * ww * 2 + cw) / (cw * 2));  // rounded
  else
    width = std::max<int64_t>(1, (cw * wh * 2 + ch) / (ch * 2));
  s.x = ScaleAxis{static_cast<int>((ww - width) / 2), static_cast<int>(width), static_cast<int>(cw)};
  s.y = ScaleAxis{static_cast<int>((wh - height) / 2), static_cast<int>(height), static_cast<int>(ch)};
  return s;
}

bool FullScreenScale::IsIdentity() const {
  return x.start == 0 && y.start == 0 && x.length == x.client && y.length == y.client;
}

WindowArea ScaleArea(const FullScreenScale& scale, const uint8_t* client, int clientPitch, int left, int top,
                     int width, int height, uint8_t* window, int windowPitch, int windowWidth, int windowHeight) {
  WindowArea area;
  if (width <= 0 || height <= 0) return area;
  // The window span covering client columns left to left + width, clipped to the window.
  const int x0 = std::max(scale.x.WindowOf(left), 0), x1 = std::min(scale.x.WindowOf(left + width), windowWidth);
  const int y0 = std::max(scale.y.WindowOf(top), 0), y1 = std::min(scale.y.WindowOf(top + height), windowHeight);
  if (x0 >= x1 || y0 >= y1) return area;
  // Each window column's source client column, computed once for all rows.
  std::vector<int> columns(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) columns[static_cast<size_t>(x - x0)] = scale.x.ClientOf(x);
  int lastRow = -1;
  const uint32_t* lastOut = nullptr;
  for (int y = y0; y < y1; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(window + static_cast<std::ptrdiff_t>(y) * windowPitch) + x0;
    const int row = scale.y.ClientOf(y);
    if (row == lastRow) {
      // A client row shown on several window rows is scaled once.
      std::memcpy(out, lastOut, columns.size() * 4);
      continue;
    }
    const auto* in = reinterpret_cast<const uint32_t*>(client + static_cast<std::ptrdiff_t>(row) * clientPitch);
    for (size_t i = 0; i < columns.size(); ++i) out[i] = in[columns[i]];
    lastRow = row;
    lastOut = out;
  }
  // When nothing is written, the area stays as default-constructed.
  area.x = x0;
  area.y = y0;
  area.w = x1 - x0;
  area.h = y1 - y0;
  return area;
}

}  // namespace platform
