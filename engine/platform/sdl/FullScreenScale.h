// The scaled full screen's one mapping between client and window pixels, for every present and
// for the pointer: a present of part of the picture writes exactly the window pixels, with
// exactly the values, that a present of the whole picture writes there.
#pragma once
#include <cstdint>

namespace platform {

// One direction: the client's `client` pixels shown over `length` window pixels from `start`.
struct ScaleAxis {
  int start = 0, length = 1, client = 1;
  // The client pixel a window pixel shows; below 0 or from `client` on outside the picture.
  int ClientOf(int window) const;
  // The first window pixel that shows client pixel c or a later one; c = client gives the end.
  int WindowOf(int c) const;
};

struct FullScreenScale {
  ScaleAxis x, y;
  // The client as large as it fits in the window in its own proportions, centred.
  static FullScreenScale Fit(int clientWidth, int clientHeight, int windowWidth, int windowHeight);
  bool IsIdentity() const;
};

struct WindowArea {
  int x = 0, y = 0, w = 0, h = 0;
};

// Writes the window pixels that show the client area (left, top, width, height), which lies
// inside the client, from `client` (4-byte pixels, top row first) to `window` (the same pixel
// format, windowWidth x windowHeight); returns the window area written.
WindowArea ScaleArea(const FullScreenScale& scale, const uint8_t* client, int clientPitch, int left, int top,
                     int width, int height, uint8_t* window, int windowPitch, int windowWidth, int windowHeight);

}  // namespace platform
