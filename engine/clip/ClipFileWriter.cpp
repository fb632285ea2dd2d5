// Clip file writer: lays out header, pictures and frame records exactly as OClip::Load reads
// them, enciphering JPEG pictures with the clip key. JPEG encoding goes straight to libjpeg.
#include "engine/clip/ClipFileWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "engine/core/DataFiles.h"
#include "engine/crypto/Des.h"
#include "engine/crypto/Keys.h"

namespace clipfile {
namespace {

constexpr int kMaxPictures = 1000;

void PutInt(std::vector<uint8_t>& out, int32_t value) {
  const uint32_t v = uint32_t(value);
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 24));
}

bool IsJpegType(int type) { return type == kJpeg || type == kJpegAlpha; }
bool HasAlphaMap(int type) { return type == 4 || type == 5 || type == 6 || type == kJpegAlpha; }

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void SilenceJpeg(j_common_ptr) {}

bool EncodePicture(const Picture& picture, std::vector<uint8_t>& out) {
  if (picture.width < 1 || picture.height < 1) return false;
  const size_t pixels = size_t(picture.width) * size_t(picture.height);
  PutInt(out, picture.width);
  PutInt(out, picture.height);
  PutInt(out, picture.type);
  if (IsJpegType(picture.type)) {
    std::vector<uint8_t> jpeg = picture.jpegData;
    if (jpeg.empty()) {
      if (picture.bgr.size() != pixels * 3) return false;
      jpeg = EncodeJpeg(picture.width, picture.height, picture.bgr, picture.jpegQuality);
      if (jpeg.empty()) return false;
    }
    const int length = int(jpeg.size());
    std::vector<uint8_t> stored(jpeg.size() + 8);
    const int storedLength = vortaline::DesCbcEncrypt(0, jpeg.data(), length, stored.data(), int(stored.size()),
                                           vortaline::kClipPictureKey, vortaline::kClipPictureKeyLength);
    if (storedLength <= 0 || storedLength > int(stored.size())) return false;
    PutInt(out, length);
    PutInt(out, storedLength);
    out.insert(out.end(), stored.begin(), stored.begin() + storedLength);
  } else {
    if (picture.bgr.size() != pixels * 3) return false;
    out.insert(out.end(), picture.bgr.begin(), picture.bgr.end());
  }
  if (HasAlphaMap(picture.type)) {
    if (picture.alpha.size() != pixels) return false;
    out.insert(out.end(), picture.alpha.begin(), picture.alpha.end());
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& bgr, int quality) {
  if (width < 1 || height < 1 || bgr.size() != size_t(width) * size_t(height) * 3) return {};
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnJpegError;
  errors.base.output_message = SilenceJpeg;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> row(size_t(width) * 3);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const uint8_t* source = bgr.data() + size_t(info.next_scanline) * width * 3;
    for (int i = 0; i < width; ++i) {
      row[i * 3 + 0] = source[i * 3 + 2];
      row[i * 3 + 1] = source[i * 3 + 1];
      row[i * 3 + 2] = source[i * 3 + 0];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> result(buffer, buffer + size);
  std::free(buffer);
  return result;
}

// The reader places the pictures side by side in the shared section and refuses any that
// would not fit; the writer refuses them first.
bool FitsAtlas(const File& file) {
  if (file.atlas == 0) return true;
  const int64_t atlasWidth = file.atlas >> 16, atlasHeight = file.atlas & 0xFFFF;
  int64_t used = 0;
  for (const Picture& picture : file.pictures) {
    used += picture.width;
    if (picture.height > atlasHeight || used > atlasWidth) return false;
  }
  return true;
}

std::vector<uint8_t> Encode(const File& file) {
  if (file.pictures.size() > size_t(kMaxPictures) || !FitsAtlas(file)) return {};
  std::vector<uint8_t> out;
  const char signature[] = "kelvaris clp";
  out.insert(out.end(), signature, signature + 12);
  PutInt(out, int32_t(file.pictures.size()));
  PutInt(out, int32_t(file.sequences.size()));
  PutInt(out, int32_t(file.atlas));
  PutInt(out, 0);
  for (const Picture& picture : file.pictures) {
    if (!EncodePicture(picture, out)) return {};
  }
  for (const Sequence& sequence : file.sequences) {
    PutInt(out, int32_t(sequence.frames.size()));
    for (const Frame& frame : sequence.frames) {
      PutInt(out, frame.offsetX);
      PutInt(out, frame.offsetY);
      PutInt(out, frame.pictureIndex);
      PutInt(out, frame.colourKey);
      PutInt(out, frame.action);
      PutInt(out, frame.param1);
      PutInt(out, frame.param2);
    }
  }
  return out;
}

bool Write(const std::string& path, const File& file) {
  const std::vector<uint8_t> bytes = Encode(file);
  if (bytes.empty()) return false;
  return vortaline::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// The JPEG with its last scan (and the tables written just before it) repeated until there are
// scans in all; empty when the stream cannot be taken apart. The last scan of libjpeg's progression
// refines every luminance block, so each repeat costs a pass over the whole picture.
std::vector<uint8_t> RepeatLastScan(const std::vector<uint8_t>& jpeg, int scans) {
  // Markers from the start: each table or header segment has a length; a scan runs on through its
  // entropy-coded data to the next marker that is neither a stuffed zero nor a restart marker.
  size_t pos = 2, groupStart = 2, last = 0, lastEnd = 0, end = 0;
  int found = 0;
  while (pos + 2 <= jpeg.size()) {
    if (jpeg[pos] != 0xFF) return {};
    const uint8_t marker = jpeg[pos + 1];
    if (marker == 0xD9) {
      end = pos;
      break;
    }
    if (pos + 4 > jpeg.size()) return {};
    const size_t length = size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
    pos += 2 + length;
    if (marker != 0xDA) continue;
    while (pos + 1 < jpeg.size() &&
           !(jpeg[pos] == 0xFF && jpeg[pos + 1] != 0 && (jpeg[pos + 1] < 0xD0 || jpeg[pos + 1] > 0xD7)))
      ++pos;
    ++found;
    last = groupStart;
    lastEnd = pos;
    groupStart = pos;
  }
  if (!end || !found || scans < found) return {};
  std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + end);
  for (int k = found; k < scans; ++k) out.insert(out.end(), jpeg.begin() + last, jpeg.begin() + lastEnd);
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

}  // namespace clipfile
