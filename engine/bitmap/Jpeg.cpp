// JPEG decoding through libjpeg's IJG interface with the program's own data source (a memory
// block or an open file through one 4096-byte buffer) and an error exit that returns to the loader.
#include "engine/bitmap/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

#include "engine/bitmap/OBitmap.h"
#include "engine/core/DataFiles.h"

namespace {

constexpr int kBufferSize = 4096;
// Largest picture accepted: judged from the header, so neither its pixels nor the decoder's
// coefficients (a progressive picture keeps them all until the last scan) are made.
constexpr unsigned kMaxSide = 8192;
constexpr unsigned long long kMaxPixels = kMaxFilePicturePixels;
// A progressive picture needs about ten scans (libjpeg's own script); past this many it is damage.
constexpr int kMaxScans = 100;
// A picture file read from disk (the help's): a picture at the pixel cap at the best quality
// takes well under this.
constexpr long kMaxFileBytes = 8L << 20;

// The data source handed to the library; the library's record comes first.
struct OJpegSource {
  jpeg_source_mgr manager;
  FILE* file;
  JOCTET buffer[kBufferSize];
  boolean startOfFile;
  int blockSize;  // 0 selects file mode
  const unsigned char* block;
  int blockPosition;
};

// What the scans read so far cost; the library's record comes first.
struct ScanBudget {
  jpeg_progress_mgr manager;
  int countedScan;  // the last scan whose cost is counted
  unsigned long long cost;
  bool tooManyScans, tooCostly;  // the cap that ended the decode, if one did
};

struct JpegErrorManager {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Everything one decode needs, kept in memory so nothing lives in registers across the jump.
struct JpegSession {
  jpeg_decompress_struct decoder;
  JpegErrorManager errors;
  ScanBudget budget;
  unsigned long long maxPixels;
  bool tooLarge;  // refused by its header's size, which is kept
  unsigned width, height;
  OBitmap* picture;
  DibSection* shared;
  FILE* file;
  const unsigned char* block;
  int size;
};

void JpegSourceInit(j_decompress_ptr decoder) {
  reinterpret_cast<OJpegSource*>(decoder->src)->startOfFile = TRUE;
}

boolean JpegSourceFill(j_decompress_ptr decoder) {
  OJpegSource* source = reinterpret_cast<OJpegSource*>(decoder->src);
  size_t count = 0;
  if (source->blockSize != 0) {
    int left = source->blockSize - source->blockPosition;
    count = static_cast<size_t>(left < kBufferSize ? (left > 0 ? left : 0) : kBufferSize);
    if (count) std::memcpy(source->buffer, source->block + source->blockPosition, count);
    source->blockPosition += static_cast<int>(count);
  } else if (source->file) {
    count = std::fread(source->buffer, 1, kBufferSize, source->file);
  }
  if (count == 0) {
    if (source->startOfFile) ERREXIT(decoder, JERR_INPUT_EMPTY);
    // Data that ends early: an end-of-image marker lets the library finish the picture.
    WARNMS(decoder, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    count = 2;
  }
  source->manager.next_input_byte = source->buffer;
  source->manager.bytes_in_buffer = count;
  source->startOfFile = FALSE;
  return TRUE;
}

void JpegSourceSkip(j_decompress_ptr decoder, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* manager = decoder->src;
  while (count > static_cast<long>(manager->bytes_in_buffer)) {
    count -= static_cast<long>(manager->bytes_in_buffer);
    JpegSourceFill(decoder);
  }
  manager->next_input_byte += count;
  manager->bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegSourceTerm(j_decompress_ptr) {}

OJpegSource* InstallSource(j_decompress_ptr decoder) {
  if (!decoder->src) {
    decoder->src = static_cast<jpeg_source_mgr*>((*decoder->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(decoder), JPOOL_PERMANENT, sizeof(OJpegSource)));
  }
  OJpegSource* source = reinterpret_cast<OJpegSource*>(decoder->src);
  source->manager.init_source = JpegSourceInit;
  source->manager.fill_input_buffer = JpegSourceFill;
  source->manager.skip_input_data = JpegSourceSkip;
  source->manager.resync_to_restart = jpeg_resync_to_restart;
  source->manager.term_source = JpegSourceTerm;
  source->manager.next_input_byte = nullptr;
  source->manager.bytes_in_buffer = 0;
  source->blockPosition = 0;
  return source;
}

void JpegFileSource(j_decompress_ptr decoder, FILE* file) {
  OJpegSource* source = InstallSource(decoder);
  source->file = file;
  source->blockSize = 0;
  source->block = nullptr;
}

void JpegMemorySource(j_decompress_ptr decoder, const void* block, int size) {
  OJpegSource* source = InstallSource(decoder);
  source->file = nullptr;
  source->blockSize = size;
  source->block = static_cast<const unsigned char*>(block);
}

// The windowed program shows none of the library's messages.
void JpegSilentMessage(j_common_ptr) {}

[[noreturn]] void JpegErrorExit(j_common_ptr decoder) {
  (*decoder->err->output_message)(decoder);
  std::longjmp(reinterpret_cast<JpegErrorManager*>(decoder->err)->jump, 1);
}

// The coefficients a scan walks: each block of its components over the scan's spectral range (a
// sequential scan: all 64), and each block kJpegBlockCost more. Read while the scan is current.
unsigned long long ScanCost(j_decompress_ptr decoder) {
  const unsigned long long range =
      decoder->progressive_mode ? static_cast<unsigned long long>(std::max(0, decoder->Se - decoder->Ss) + 1) : 64;
  const unsigned long long blocks = static_cast<unsigned long long>(decoder->MCUs_per_row) *
                                    decoder->MCU_rows_in_scan * static_cast<unsigned>(decoder->blocks_in_MCU);
  return blocks * (range + kJpegBlockCost);
}

// Called by the library before each step of reading the scans in, so each scan is seen before
// its first row is decoded: its cost is counted then, and too many scans or too much cost ends
// the decode before the work is done.
void JpegProgress(j_common_ptr common) {
  auto decoder = reinterpret_cast<j_decompress_ptr>(common);
  auto budget = reinterpret_cast<ScanBudget*>(decoder->progress);
  if (decoder->input_scan_number <= budget->countedScan) return;
  budget->countedScan = decoder->input_scan_number;
  budget->cost += ScanCost(decoder);
  if (decoder->input_scan_number > kMaxScans) {
    budget->tooManyScans = true;
    ERREXIT(decoder, JERR_BAD_PROGRESSION);
  }
  if (budget->cost > static_cast<unsigned long long>(kMaxJpegScanCost)) {
    budget->tooCostly = true;
    ERREXIT(decoder, JERR_BAD_PROGRESSION);
  }
}

// The cap that refused the picture in words; empty when none did.
std::string CapWords(const JpegSession& session) {
  const std::string size = std::to_string(session.width) + " x " + std::to_string(session.height);
  if (session.budget.tooManyScans) return "a JPEG picture of more than " + std::to_string(kMaxScans) + " scans";
  if (session.budget.tooCostly)
    return "a JPEG picture whose scans cost more than " + std::to_string(kMaxJpegScanCost) +
           " coefficients, four passes over a picture at the pixel cap";
  if (!session.tooLarge) return "";
  if (session.width > kMaxSide || session.height > kMaxSide)
    return "a JPEG picture of " + size + " pixels, over the " + std::to_string(kMaxSide) + " a side may have";
  if (static_cast<unsigned long long>(session.width) * session.height > kMaxPixels)
    return "a JPEG picture of " + size + " pixels, over the " + std::to_string(kMaxPixels) + " a picture may have";
  return "a JPEG picture of " + size + " pixels, over the " + std::to_string(session.maxPixels) +
         " left of its budget";
}

// The decode proper; a library error leaves it through the jump in Decode.
bool Run(JpegSession* session) {
  jpeg_decompress_struct* decoder = &session->decoder;
  jpeg_create_decompress(decoder);
  if (session->file)
    JpegFileSource(decoder, session->file);
  else
    JpegMemorySource(decoder, session->block, session->size);
  session->budget.manager.progress_monitor = JpegProgress;
  decoder->progress = &session->budget.manager;
  jpeg_read_header(decoder, TRUE);
  if (decoder->image_width > kMaxSide || decoder->image_height > kMaxSide ||
      static_cast<unsigned long long>(decoder->image_width) * decoder->image_height > session->maxPixels) {
    session->tooLarge = true;
    session->width = decoder->image_width;
    session->height = decoder->image_height;
    jpeg_destroy_decompress(decoder);
    return false;
  }
  // Grey pictures come out as RGB; four-component ones cannot and fail in the library.
  decoder->out_color_space = JCS_RGB;
  jpeg_start_decompress(decoder);
  if (decoder->output_components != 3) {
    jpeg_destroy_decompress(decoder);
    return false;
  }
  OBitmap* picture = session->picture;
  int width = static_cast<int>(decoder->output_width);
  int height = static_cast<int>(decoder->output_height);
  if (picture->Width() != width || picture->Height() != height || !picture->Pixels()) {
    if (!picture->Create(width, height, -1, session->shared)) {
      jpeg_destroy_decompress(decoder);
      return false;
    }
  }
  JSAMPARRAY row = (*decoder->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(decoder),
                                                 JPOOL_IMAGE, decoder->output_width * 3, 1);
  unsigned char* pixels = picture->Pixels();
  int stride = picture->Stride();
  while (decoder->output_scanline < decoder->output_height) {
    int k = static_cast<int>(decoder->output_scanline);
    if (jpeg_read_scanlines(decoder, row, 1) != 1) break;
    const unsigned char* in = row[0];
    unsigned char* out = pixels + static_cast<size_t>(height - 1 - k) * stride;
    for (int i = 0; i < width; ++i, in += 3, out += 3) {
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
    }
  }
  picture->Changed();
  jpeg_finish_decompress(decoder);
  jpeg_destroy_decompress(decoder);
  return true;
}

bool Decode(JpegSession* session) {
  session->decoder.err = jpeg_std_error(&session->errors.manager);
  session->errors.manager.error_exit = JpegErrorExit;
  session->errors.manager.output_message = JpegSilentMessage;
  if (setjmp(session->errors.jump)) {
    jpeg_destroy_decompress(&session->decoder);
    return false;
  }
  return Run(session);
}

}  // namespace

bool LoadJpegMemory(OBitmap* picture, const void* data, int size, DibSection* shared, std::string* cap) {
  if (cap) cap->clear();
  // An empty block is empty input: nothing to decode.
  if (!picture || !data || size <= 0) return false;
  JpegSession session;
  std::memset(&session, 0, sizeof session);
  session.maxPixels = kMaxPixels;
  session.picture = picture;
  session.shared = shared;
  session.block = static_cast<const unsigned char*>(data);
  session.size = size;
  const bool loaded = Decode(&session);
  if (cap && !loaded) *cap = CapWords(session);
  return loaded;
}

bool LoadJpegFile(OBitmap* picture, const char* path, DibSection* shared, long long maxPixels) {
  if (!picture || !path) return false;
  std::string resolved;
  FILE* file = vortaline::OpenDataFile(path, "rb", &resolved);
  if (!file) return false;
  long length = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
  if (length < 0 || length > kMaxFileBytes || std::fseek(file, 0, SEEK_SET) != 0) {
    if (length > kMaxFileBytes) vortaline::TellRefused(resolved, "over 8 MiB, the most a picture file may be");
    std::fclose(file);
    return false;
  }
  JpegSession session;
  std::memset(&session, 0, sizeof session);
  session.maxPixels = maxPixels < 0 ? kMaxPixels : std::min(kMaxPixels, static_cast<unsigned long long>(maxPixels));
  session.picture = picture;
  session.shared = shared;
  session.file = file;
  bool loaded = Decode(&session);
  std::fclose(file);
  if (!loaded) {
    const std::string cap = CapWords(session);
    if (!cap.empty()) vortaline::TellRefused(resolved, cap);
  }
  return loaded;
}
