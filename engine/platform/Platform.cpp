/*
 * Holds the backend pointer that `Current` hands out, and the helpers both backends share.
 * `ClipPresent` finds once the picture area that lands inside the client, so `ConvertArea` can
 * then flip bottom-up BGR rows into a top-down client picture with no checks of its own.
 * `ConvertArea` relies on that order: it must only be given an area that `ClipPresent` accepted.
 * `IsWebAddress` is the rule both backends apply before opening a browser.
 */
#include "engine/platform/Platform.h"

#include <strings.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {
Platform* current = nullptr;
}

Platform& Current() {
  assert(current && "no platform backend set");
  return *current;
}

void SetCurrent(Platform* backend) { current = backend; }

bool ClipPresent(int pictureWidth, int pictureHeight, int srcLeft, int srcTop, int srcWidth, int srcHeight, int dstX,
                 int dstY, int clientWidth, int clientHeight, PresentArea& out) {
  // In 64 bits: a far-off destination must not overflow on the way.
  const long long left = std::max({0LL, static_cast<long long>(srcLeft), -static_cast<long long>(dstX)});
  const long long top = std::max({0LL, static_cast<long long>(srcTop), -static_cast<long long>(dstY)});
  const long long right = std::min({static_cast<long long>(srcLeft) + srcWidth, static_cast<long long>(pictureWidth),
                                    static_cast<long long>(clientWidth) - dstX});
  const long long bottom = std::min({static_cast<long long>(srcTop) + srcHeight,
                                     static_cast<long long>(pictureHeight), static_cast<long long>(clientHeight) - dstY});
  // An area that is empty on either axis returns false and leaves out untouched.
  if (right <= left || bottom <= top) return false;
  out.left = static_cast<int>(left);
  out.top = static_cast<int>(top);
  out.right = static_cast<int>(right);
  out.bottom = static_cast<int>(bottom);
  return true;
}

void ConvertArea(const uint8_t* bottomRow, int stride, int pictureHeight, const PresentArea& area, int dstX,
                 int dstY, uint8_t* client, int pitch) {
  const int columns = area.right - area.left;
  for (int row = area.top; row < area.bottom; ++row) {
    // Picture row 0 is the top row, which in a bottom-up picture lies pictureHeight - 1 rows above
    // bottomRow; with height 600, row 0 is read at 599 strides.
    const uint8_t* p = bottomRow + static_cast<std::ptrdiff_t>(pictureHeight - 1 - row) * stride + area.left * 3;
    auto* out = reinterpret_cast<uint32_t*>(client + static_cast<std::ptrdiff_t>(dstY + row) * pitch) + dstX + area.left;
    // Bytes come as blue, green, red; red goes to bits 16 to 23 and the top byte stays zero.
    for (int i = 0; i < columns; ++i, p += 3) out[i] = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
}

bool IsWebAddress(const char* url) {
  if (!url) return false;
  size_t skip = 0;
  if (strncasecmp(url, "http://", 7) == 0)
    skip = 7;
  else if (strncasecmp(url, "https://", 8) == 0)
    skip = 8;
  else
    return false;
  if (url[skip] == '\0') return false;
  // The scan covers the whole string, scheme included. Bytes from 0x80 up pass because of the
  // unsigned cast; only bytes below 0x20 and 0x7F are refused.
  for (const char* p = url; *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7F) return false;
  return true;
}

}  // namespace platform
