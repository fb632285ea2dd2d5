// Writes clip files ("kelvaris clp"), the exact inverse of OClip::Load: used by the asset
// generator and by tests that need hand-made files. Build-time code; the game itself writes none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace clipfile {

// Picture types as the reader tells them apart.
enum PictureType : int32_t {
  kRaw = 0,           // any other value that is not listed below reads as raw too
  kRawAlpha = 4,      // 5 and 6 read the same way
  kJpeg = 10,         // enciphered JPEG
  kJpegAlpha = 26,    // enciphered JPEG, then an alpha map
};

struct Picture {
  int32_t width = 0;
  int32_t height = 0;
  int32_t type = kRaw;
  // width * height * 3 bytes: blue, green, red per pixel, top row first, rows packed.
  // For the JPEG types this is what gets encoded (unless jpegData is given).
  std::vector<uint8_t> bgr;
  // Empty, or width * height bytes, top row first, 0 opaque .. 255 transparent. Written only for
  // the alpha types (4, 5, 6, 26); those need it filled.
  std::vector<uint8_t> alpha;
  int jpegQuality = 90;
  // JPEG types: when not empty, these bytes are enciphered as they are instead of encoding bgr
  // (lets tests store a JPEG of another size or a broken stream).
  std::vector<uint8_t> jpegData;
};

// One 28-byte frame record.
struct Frame {
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t pictureIndex = 0;
  int32_t colourKey = -2;  // 0xRRGGBB; -1 or above 0xFFFFFF: top-left pixel; other negative: none
  int32_t action = 0;      // 0 advance, 1 stop, 2 finish, 3 jump, 4 jump and stop, 5 event
  int32_t param1 = 0;
  int32_t param2 = 0;
};

struct Sequence {
  std::vector<Frame> frames;
};

struct File {
  // 0, or width << 16 | height of one section shared by all pictures (they must fit side by side).
  uint32_t atlas = 0;
  std::vector<Picture> pictures;
  // Empty: every picture becomes a frame (top-left key, action 0). One: a leaf clip. More: a composite.
  std::vector<Sequence> sequences;
};

// The file's bytes; empty when a picture is inconsistent (size below 1, pixel or alpha size wrong,
// JPEG encoding failed), there are more than 1000 pictures, or they do not fit the atlas.
std::vector<uint8_t> Encode(const File& file);

// Encode, then write through a temporary file renamed over path; false on any failure.
bool Write(const std::string& path, const File& file);

// Encodes width x height BGR pixels (top row first) as a baseline colour JPEG; empty on failure.
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& bgr, int quality);

// The JPEG with its last scan (and the tables written just before it) repeated until there are
// scans in all: a stream that asks the decoder for a pass per scan. Empty when the stream cannot
// be taken apart or already has more scans.
std::vector<uint8_t> RepeatLastScan(const std::vector<uint8_t>& jpeg, int scans);

}  // namespace clipfile
