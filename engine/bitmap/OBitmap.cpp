// Pictures, their shared pixel stores and the blits that compose a screen. The blits work on
// the store directly: the mode is chosen once per call and BlitRows draws the rows.
#include "engine/bitmap/OBitmap.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/bitmap/BlitRows.h"
#include "engine/bitmap/TextRenderer.h"

namespace {

// A section larger than this is refused: no picture of the program comes near it, and a
// damaged file must not be able to ask for gigabytes.
constexpr long long kMaxSectionBytes = 256LL * 1024 * 1024;

inline int ReadColour(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }

// The change count all picture records draw from.
std::atomic<uint64_t> lastChange{0};
uint64_t NextChange() { return lastChange.fetch_add(1, std::memory_order_relaxed) + 1; }

inline void BlendPixel(const unsigned char* s, unsigned char* d, unsigned a) {
  d[0] = vortaline::blit::BlendByte(s[0], d[0], a);
  d[1] = vortaline::blit::BlendByte(s[1], d[1], a);
  d[2] = vortaline::blit::BlendByte(s[2], d[2], a);
}

// The part of a source that lands inside a destination: picture rows and columns, inclusive.
struct BlitArea {
  int destLeft, destTop, destRight, destBottom;
  int sourceX, sourceY;  // source picture point of (destLeft, destTop)
};

bool ClipBlit(int sw, int sh, int dw, int dh, long long x, long long y, const RECT* area,
              BlitArea& out) {
  long long left = 0, top = 0, right = sw - 1, bottom = sh - 1;
  if (area) {
    left = std::max(area->left, 0);
    right = std::min(sw - 1, area->right - 1);
    top = std::max(area->top, 0);
    bottom = std::min(sh - 1, area->bottom - 1);
  }
  if (right < left || bottom < top) return false;
  long long dl = std::max(x + left, 0LL), dr = std::min(x + right, dw - 1LL);
  long long dt = std::max(y + top, 0LL), db = std::min(y + bottom, dh - 1LL);
  if (dr < dl || db < dt) return false;
  out.destLeft = static_cast<int>(dl);
  out.destRight = static_cast<int>(dr);
  out.destTop = static_cast<int>(dt);
  out.destBottom = static_cast<int>(db);
  out.sourceX = static_cast<int>(dl - x);
  out.sourceY = static_cast<int>(dt - y);
  return true;
}

// Splits a sub-pixel coordinate: ic + fc == c, 0 <= fc <= 1, and a negative whole coordinate
// gives fc == 1 (the engine has always split them that way).
void SplitCoordinate(double c, int& ic, double& fc) {
  if (c < 0) c -= 1;
  ic = static_cast<int>(c);
  fc = c - ic + (c < 0 ? 1 : 0);
}

}  // namespace

OFontInfo currentFontInfo;

// The record's own defaults are the program's default style: black Arial 10 on white.
void InitTextGlobals() { currentFontInfo = OFontInfo(); }

namespace {
// The style holds its defaults before main runs, whatever ran first.
const bool textGlobalsReady = (InitTextGlobals(), true);
}  // namespace

// ---------------------------------------------------------------------------------------------
// DibSection

DibSection::~DibSection() {
  delete[] bits;
  bits = nullptr;
  bitmap = nullptr;
}

bool DibSection::Create(int newWidth, int newHeight) {
  width = newWidth;
  height = newHeight;
  if (newWidth <= 0 || newHeight <= 0) return false;
  long long rowBytes = ((static_cast<long long>(newWidth) * 24 + 31) & ~31LL) / 8;
  long long total = (static_cast<long long>(newHeight) + 1) * rowBytes + 4;  // guard row, spare word
  if (total > kMaxSectionBytes) return false;
  unsigned char* memory = new (std::nothrow) unsigned char[static_cast<size_t>(total)]();
  if (!memory) return false;
  delete[] bits;
  bits = memory;
  bitmap = memory;
  stride = static_cast<int>(rowBytes);
  return true;
}

bool DibSection::CreateFor(OBitmap* picture) {
  return Create(picture->data->width, picture->data->height);
}

bool DibSection::AddUser(OBitmap* picture) {
  OBitmapData* record = picture->data;
  // A picture that would not fit beside the ones already placed would write over the end of
  // every row; it is refused and its Create fails.
  if (record->width < 0 || record->height < 0 || record->height > height ||
      static_cast<long long>(nextX) + record->width > width)
    return false;
  record->dibX = nextX;
  nextX += record->width;
  ++users;
  return true;
}

bool DibSection::RemoveUser(OBitmap*) {
  --users;
  return true;
}

// ---------------------------------------------------------------------------------------------
// OBitmapData

OBitmapData::OBitmapData() : changeCount(NextChange()) {}

OBitmapData::~OBitmapData() {
  delete[] alpha;
  if (dib && dib->users <= 0) delete dib;
}

// ---------------------------------------------------------------------------------------------
// OBitmap: life time and sharing

OBitmap::OBitmap() { Reset(); }

OBitmap::OBitmap(int width, int height, DibSection* shared) {
  Reset();
  if (!Create(width, height, -1, shared)) failed = 1;
}

OBitmap::OBitmap(const OBitmap& source) {
  Reset();
  Share(&source);
}

OBitmap::~OBitmap() {
  ReleaseFont();
  Release();
}

void OBitmap::Release() {
  if (!data) return;
  if (data->extraOwners > 0) {
    --data->extraOwners;
  } else {
    if (data->dib && data->dib->bitmap) data->dib->RemoveUser(this);
    FreeAlpha();
    delete data;
  }
  data = nullptr;
}

void OBitmap::Reset() {
  Release();
  data = new OBitmapData();
  offsetX = offsetY = 0;
  action = actionParam1 = actionParam2 = 0;
  fillColour = 0xFFFFFF;
  colourKey = -1;
  level = 0;
  savedObject = nullptr;
}

bool OBitmap::Create(int width, int height, int newFillColour, DibSection* shared) {
  OBitmapData* old = data;
  data = new OBitmapData();
  data->width = width;
  data->height = height;
  DibSection* section = shared;
  if (!section) {
    section = new DibSection();
    section->CreateFor(this);  // judged below: a section without memory fails the picture
  }
  bool placed = section->bits && section->AddUser(this);
  if (placed) {
    data->dib = section;
  } else if (!shared) {
    delete section;
  }
  // The old pixels are let go of only now: when they were the last user of the very section
  // the new ones went to, that section must not go with them.
  OBitmapData* fresh = data;
  data = old;
  Release();
  data = fresh;
  if (!placed) {
    failed = 1;
    return false;
  }
  failed = 0;
  if (newFillColour != -1) fillColour = newFillColour;
  Fill(nullptr);
  return true;
}

bool OBitmap::Share(const OBitmap* source) {
  if (!source) return false;
  if (source != this && source->data != data) {
    Release();
    data = source->data;
    ++data->extraOwners;
  }
  level = source->level;
  colourKey = source->colourKey;
  offsetX = source->offsetX;
  offsetY = source->offsetY;
  return true;
}

void OBitmap::FreeAlpha() {
  if (!data) return;
  delete[] data->alpha;
  data->alpha = nullptr;
  Changed();
}

void OBitmap::Changed() {
  if (data) data->changeCount = NextChange();
}

unsigned char* OBitmap::Pixels() const {
  if (!data || !data->dib || !data->dib->bits) return nullptr;
  return data->dib->bits + static_cast<size_t>(data->dibX) * 3 +
         static_cast<size_t>(data->dibY) * data->dib->stride;
}

// ---------------------------------------------------------------------------------------------
// OBitmap: filling and the colour key

void OBitmap::Fill(const RECT* area) {
  unsigned char* pixels = Pixels();
  int w = data->width, h = data->height;
  if (!pixels || w <= 0 || h <= 0) return;
  int left = 0, top = 0, right = w - 1, bottom = h - 1;
  if (area) {
    left = std::max(area->left, 0);
    right = std::min(w - 1, area->right - 1);
    top = std::max(area->top, 0);
    bottom = std::min(h - 1, area->bottom - 1);
  }
  if (right < left || bottom < top) return;
  unsigned char b = static_cast<unsigned char>(fillColour);
  unsigned char g = static_cast<unsigned char>(fillColour >> 8);
  unsigned char r = static_cast<unsigned char>(fillColour >> 16);
  const int stride = Stride();
  const size_t rowBytes = static_cast<size_t>(right - left + 1) * 3;
  // One row by pixels, the others copied from it.
  unsigned char* first = pixels + static_cast<size_t>(h - 1 - bottom) * stride + left * 3;
  for (unsigned char* p = first; p < first + rowBytes; p += 3) {
    p[0] = b;
    p[1] = g;
    p[2] = r;
  }
  for (int row = bottom - 1; row >= top; --row)
    std::memcpy(pixels + static_cast<size_t>(h - 1 - row) * stride + left * 3, first, rowBytes);
  Changed();
}

void OBitmap::SetColourKey(int colour) {
  if (colour != -1) {
    colourKey = colour;
    return;
  }
  const unsigned char* pixels = Pixels();
  if (!pixels || data->width <= 0 || data->height <= 0) return;  // no top-left pixel to take
  colourKey = ReadColour(pixels + static_cast<size_t>(data->height - 1) * Stride());
}

// ---------------------------------------------------------------------------------------------
// OBitmap: blits

void OBitmap::Blit(const OBitmap* source, int x, int y, const RECT* sourceArea) {
  if (!source) return;
  int dw = data->width, dh = data->height;
  if (x >= dw || y >= dh) return;
  unsigned char* destPixels = Pixels();
  const unsigned char* sourcePixels = source->Pixels();
  if (!destPixels || !sourcePixels) return;
  const OBitmapData* src = source->data;
  int sw = src->width, sh = src->height;
  BlitArea area;
  if (!ClipBlit(sw, sh, dw, dh, x, y, sourceArea, area)) return;

  const int destStride = Stride(), sourceStride = source->Stride();
  const int columns = area.destRight - area.destLeft + 1;
  const int key = source->colourKey;
  const unsigned level = static_cast<unsigned>(source->level);
  const unsigned char* alpha = src->alpha;

  // Memory rows bottom-up: the bottom destination row first.
  const int firstSourceRow = area.sourceY + (area.destBottom - area.destTop);
  vortaline::blit::Rows rows;
  rows.d = destPixels + static_cast<size_t>(dh - 1 - area.destBottom) * destStride + area.destLeft * 3;
  rows.dStride = destStride;
  rows.s = sourcePixels + static_cast<size_t>(sh - 1 - firstSourceRow) * sourceStride + area.sourceX * 3;
  rows.sStride = sourceStride;
  rows.alpha = alpha ? alpha + static_cast<size_t>(sh - 1 - firstSourceRow) * sw + area.sourceX : nullptr;
  rows.alphaStride = sw;
  rows.count = area.destBottom - area.destTop + 1;
  rows.pixels = columns;
  if (alpha)
    vortaline::blit::AlphaRows(rows, level);
  else
    vortaline::blit::KeyRows(rows, vortaline::blit::KeyedDraw(key, level, fillColour));
  Changed();
}

// Bilinear blit at a fractional position. Destination pixel (dx, dy) samples the source at
// (dx - x, dy - y): the pixel and its left neighbour with weights 1 - fx and fx, the pixel and
// the row above with weights 1 - fy and fy. Samples outside the source area are transparent, so
// the covered destination reaches one column and one row further than the area, and no pixel
// outside the area (a neighbour in a shared section) ever bleeds in.
void OBitmap::BlitSubPixel(const OBitmap* source, double x, double y, const RECT* sourceArea) {
  if (!source || !source->data->alpha) return;
  int dw = data->width, dh = data->height;
  double lowX = x < 0 ? x - 1 : x, lowY = y < 0 ? y - 1 : y;
  // Written so that NaN fails too; far-off positions would not survive the integer split.
  if (!(lowX < dw) || !(lowY < dh) || lowX < -2e9 || lowY < -2e9) return;
  unsigned char* destPixels = Pixels();
  const unsigned char* sourcePixels = source->Pixels();
  if (!destPixels || !sourcePixels) return;
  int ix, iy;
  double fx, fy;
  SplitCoordinate(x, ix, fx);
  SplitCoordinate(y, iy, fy);
  const OBitmapData* src = source->data;
  const int sw = src->width, sh = src->height;
  int left = 0, top = 0, right = sw - 1, bottom = sh - 1;
  if (sourceArea) {
    left = std::max(sourceArea->left, 0);
    right = std::min(sw - 1, sourceArea->right - 1);
    top = std::max(sourceArea->top, 0);
    bottom = std::min(sh - 1, sourceArea->bottom - 1);
  }
  if (right < left || bottom < top) return;
  long long dl = std::max(static_cast<long long>(ix) + left, 0LL);
  long long dr = std::min(static_cast<long long>(ix) + right + 1, dw - 1LL);
  long long dt = std::max(static_cast<long long>(iy) + top, 0LL);
  long long db = std::min(static_cast<long long>(iy) + bottom + 1, dh - 1LL);
  if (dr < dl || db < dt) return;

  const unsigned w00 = static_cast<unsigned>((1 - fx) * (1 - fy) * 256);  // (sx, sy)
  const unsigned w10 = static_cast<unsigned>(fx * (1 - fy) * 256);        // (sx - 1, sy)
  const unsigned w01 = static_cast<unsigned>((1 - fx) * fy * 256);        // (sx, sy - 1)
  const unsigned w11 = static_cast<unsigned>(fx * fy * 256);              // (sx - 1, sy - 1)
  const unsigned weights[4] = {w00, w10, w01, w11};
  const int destStride = Stride(), sourceStride = source->Stride();
  const unsigned level = static_cast<unsigned>(source->level);

  for (long long row = db; row >= dt; --row) {
    const int sy = static_cast<int>(row - iy);
    unsigned char* d = destPixels + static_cast<size_t>(dh - 1 - row) * destStride + dl * 3;
    for (long long dx = dl; dx <= dr; ++dx, d += 3) {
      const int sx = static_cast<int>(dx - ix);
      const int sampleX[4] = {sx, sx - 1, sx, sx - 1};
      const int sampleY[4] = {sy, sy, sy - 1, sy - 1};
      unsigned colour[3] = {0, 0, 0}, alpha = 0;
      bool covered = false;
      for (int k = 0; k < 4; ++k) {
        int px = sampleX[k], py = sampleY[k];
        if (px < left || px > right || py < top || py > bottom) {
          alpha += 255 * weights[k];  // transparent, colour 0
          continue;
        }
        covered = covered || weights[k] > 0;
        size_t memoryRow = static_cast<size_t>(sh - 1 - py);
        const unsigned char* p = sourcePixels + memoryRow * sourceStride + px * 3;
        colour[0] += p[0] * weights[k];
        colour[1] += p[1] * weights[k];
        colour[2] += p[2] * weights[k];
        alpha += src->alpha[memoryRow * sw + px] * weights[k];
      }
      if (!covered) continue;  // wholly outside the area: the destination stays
      const unsigned char mixed[3] = {static_cast<unsigned char>(colour[0] >> 8),
                                      static_cast<unsigned char>(colour[1] >> 8),
                                      static_cast<unsigned char>(colour[2] >> 8)};
      unsigned weight = ((alpha >> 8) & 0xFF) + level;
      if (weight == 0) {
        d[0] = mixed[0];
        d[1] = mixed[1];
        d[2] = mixed[2];
      } else if (weight < 255) {
        BlendPixel(mixed, d, weight);
      }
    }
  }
  Changed();
}

// ---------------------------------------------------------------------------------------------
// OBitmap: text with currentFontInfo. There is no device context here: "opening" checks that
// the picture has pixels and "selecting" the font finds the face, so the outcomes match.

bool OBitmap::OpenDc() { return Pixels() != nullptr; }

void OBitmap::CloseDc() { savedObject = nullptr; }

bool OBitmap::SelectFont() { return vortaline::TextRenderer::Instance().HasFace(currentFontInfo); }

void OBitmap::ReleaseFont() {}

void OBitmap::DrawText(const char* text, int x, int y) {
  if (!OpenDc()) return;
  if (SelectFont()) {
    vortaline::TextTarget target;
    target.bottomRow = Pixels();
    target.stride = Stride();
    target.width = data->width;
    target.height = data->height;
    vortaline::TextRenderer::Instance().Draw(currentFontInfo, text, x, y, target);
    Changed();
    ReleaseFont();
  }
  CloseDc();
}

bool OBitmap::MeasureText(const char* text, int* width, int* height) {
  if (!OpenDc()) return false;
  bool measured = false;
  if (SelectFont()) {
    int w = 0, h = 0;
    measured = vortaline::TextRenderer::Instance().Measure(currentFontInfo, text, &w, &h);
    if (measured) {
      if (width) *width = w;
      if (height) *height = h;
    }
    ReleaseFont();
  }
  CloseDc();
  return measured;
}
