// Every picture of the program: 24-bit BGR pixels stored bottom-up with a guard row, in a
// section of its own or a slice of one section that all pictures of a clip file share.
// The layout is binding for whoever writes pixel memory: picture row r lies at memory row
// height - 1 - r, rows stride bytes apart.
#pragma once
#include <cstdint>

#include "engine/core/Rect.h"

class OBitmap;

// The most pixels a picture read from a data file (a clip's, a help text's) may have: a quarter
// more than the window, which the game's largest pictures fill (800 x 600), so hand-made files
// cannot make the game hold or decode many times what its own data asks.
constexpr long long kMaxFilePicturePixels = 800 * 600 * 5 / 4;
// The most a clip file may hold in all, counted by the picture: four pictures at the cap, so a
// clip of a few frames the window's size (a 4-frame intro of 400 x 400) is taken, and still no
// file holds more than a few times the largest of ours (480,000).
constexpr long long kMaxClipFilePixels = 4 * kMaxFilePicturePixels;

// A block of pixel memory that pictures stand in side by side from the left. It goes with the
// last picture placed in it; its maker deletes it only when no picture was ever placed.
class DibSection {
 public:
  DibSection() = default;
  ~DibSection();
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;

  // Allocates width x (height + 1) pixels (the extra row is the guard row) plus a spare word.
  bool Create(int width, int height);
  bool CreateFor(OBitmap* picture);
  // Places the picture at nextX; false when it does not fit the section.
  bool AddUser(OBitmap* picture);
  bool RemoveUser(OBitmap* picture);

  int nextX = 0;
  int width = 0, height = 0;
  void* bitmap = nullptr;  // non-null once the pixels exist (the pixel block itself)
  int users = 0;
  int stride = 0;
  unsigned char* bits = nullptr;
};

// One distinct block of pixels, shared by extraOwners + 1 pictures.
struct OBitmapData {
  OBitmapData();
  ~OBitmapData();
  OBitmapData(const OBitmapData&) = delete;
  OBitmapData& operator=(const OBitmapData&) = delete;

  int extraOwners = 0;
  // One byte per pixel, 0 opaque .. 255 transparent, rows bottom-up `width` bytes apart; the
  // buffer holds width * height + width + 1 bytes, the spare ones 255. Allocated with new[].
  unsigned char* alpha = nullptr;
  int width = 0, height = 0;
  int dibX = 0, dibY = 0;
  DibSection* dib = nullptr;
  // Advanced by every write into the pixels or the alpha map, from one count all pictures
  // share: a record made where a freed one stood never repeats its number, so a screen that
  // compares numbers sees every change, in place or at a reused address.
  uint64_t changeCount;
};

// The text style record; renderers copy theirs into currentFontInfo before drawing.
struct OFontInfo {
  int textColour = 0;          // 0xRRGGBB
  int backColour = 0xFFFFFF;   // the cell is filled with it
  int flags = 0;               // 1 bold, 2 italic, 4 underline
  int charSet = 1;
  int pointSize = 10;
  char faceName[32] = "Arial";
};

extern OFontInfo currentFontInfo;
void InitTextGlobals();

class OBitmap {
 public:
  OBitmap();
  OBitmap(int width, int height, DibSection* shared = nullptr);
  OBitmap(const OBitmap& source);
  OBitmap& operator=(const OBitmap&) = delete;
  virtual ~OBitmap();

  void Reset();
  bool Create(int width, int height, int fillColour = -1, DibSection* shared = nullptr);
  void Fill(const RECT* area = nullptr);
  void SetColourKey(int colour);
  void Blit(const OBitmap* source, int x, int y, const RECT* sourceArea = nullptr);
  void BlitSubPixel(const OBitmap* source, double x, double y, const RECT* sourceArea = nullptr);
  void DrawText(const char* text, int x, int y);
  bool MeasureText(const char* text, int* width, int* height);
  bool Share(const OBitmap* source);
  void FreeAlpha();
  // First byte of the picture's bottom row; null when the picture has no pixels. Whoever writes
  // through it, or sets the alpha map, calls Changed afterwards.
  unsigned char* Pixels() const;
  // Advances the change count of the pixels, which every call of this class that writes does.
  void Changed();
  int Stride() const { return data->dib ? data->dib->stride : 0; }
  int Width() const { return data->width; }
  int Height() const { return data->height; }

  bool OpenDc();
  void CloseDc();
  bool SelectFont();
  void ReleaseFont();

  int offsetX = 0, offsetY = 0;
  unsigned char failed = 0;
  int fillColour = 0xFFFFFF;
  int level = 0;
  OBitmapData* data = nullptr;
  int action = 0, actionParam1 = 0, actionParam2 = 0;
  void* savedObject = nullptr;
  int colourKey = -1;

 private:
  void Release();
};
