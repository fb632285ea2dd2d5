// JPEG decoding through libjpeg's IJG interface with the program's own data source (a memory
// block through one 4096-byte buffer) and an error exit that returns to the loader. The scans are
// counted from their own headers before the decoder reads the first.
#include "engine/bitmap/Jpeg.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
constexpr size_t kMaxFileBytes = size_t(8) << 20;
// The markers the walk of a stream tells apart.
constexpr unsigned char kRestart0 = 0xD0, kRestart7 = 0xD7, kStartOfImage = 0xD8, kEndOfImage = 0xD9,
                        kStartOfScan = 0xDA;

// The data source handed to the library; the library's record comes first.
struct OJpegSource {
  jpeg_source_mgr manager;
  JOCTET buffer[kBufferSize];
  boolean startOfFile;
  int blockSize;
  const unsigned char* block;
  int blockPosition;
};

// What the scans cost, counted from their headers before the first is decoded, and again by the
// decoder's own account as each begins; the library's record comes first.
struct ScanBudget {
  jpeg_progress_mgr manager;
  unsigned long long limit;  // what they may cost
  unsigned long long cost;   // what those counted cost
  int countedScan;           // the last scan the decoder began whose cost is counted
  unsigned long long decoderCost;
  bool tooManyScans, tooCostly;  // the cap that refused the picture, if one did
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
  const std::string* pixelBudget;  // what maxPixels is left of, in words
  bool tooLarge;                   // refused by its header's size, which is kept
  bool arithmetic;                 // refused for its coding
  unsigned width, height;
  OBitmap* picture;
  DibSection* shared;
  const unsigned char* block;
  int size;
};

void JpegSourceInit(j_decompress_ptr decoder) {
  reinterpret_cast<OJpegSource*>(decoder->src)->startOfFile = TRUE;
}

boolean JpegSourceFill(j_decompress_ptr decoder) {
  OJpegSource* source = reinterpret_cast<OJpegSource*>(decoder->src);
  size_t count = 0;
  const int left = source->blockSize - source->blockPosition;
  count = static_cast<size_t>(left < kBufferSize ? (left > 0 ? left : 0) : kBufferSize);
  if (count) std::memcpy(source->buffer, source->block + source->blockPosition, count);
  source->blockPosition += static_cast<int>(count);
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

void JpegMemorySource(j_decompress_ptr decoder, const void* block, int size) {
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
  source->blockSize = size;
  source->block = static_cast<const unsigned char*>(block);
}

// The windowed program shows none of the library's messages.
void JpegSilentMessage(j_common_ptr) {}

[[noreturn]] void JpegErrorExit(j_common_ptr decoder) {
  (*decoder->err->output_message)(decoder);
  std::longjmp(reinterpret_cast<JpegErrorManager*>(decoder->err)->jump, 1);
}

// The blocks a scan of these components walks, laid out as the decoder lays them: one component
// by its own blocks, several by whole units of the largest sampling.
unsigned long long ScanBlocks(j_decompress_ptr decoder, jpeg_component_info* const* components, int count) {
  if (count == 1)
    return static_cast<unsigned long long>(components[0]->width_in_blocks) * components[0]->height_in_blocks;
  const unsigned long long unitWidth = static_cast<unsigned>(decoder->max_h_samp_factor) * DCTSIZE;
  const unsigned long long unitHeight = static_cast<unsigned>(decoder->max_v_samp_factor) * DCTSIZE;
  unsigned long long perUnit = 0;
  for (int k = 0; k < count; ++k)
    perUnit += static_cast<unsigned>(components[k]->h_samp_factor * components[k]->v_samp_factor);
  return (decoder->image_width + unitWidth - 1) / unitWidth * ((decoder->image_height + unitHeight - 1) / unitHeight) *
         perUnit;
}

// The coefficients a scan walks: each of its blocks over the scan's spectral range (a sequential
// scan: all 64), and each block kJpegBlockCost more.
unsigned long long ScanCost(j_decompress_ptr decoder, unsigned long long blocks, int first, int last) {
  const unsigned long long range =
      decoder->progressive_mode ? static_cast<unsigned long long>(std::max(0, last - first) + 1) : 64;
  return blocks * (range + kJpegBlockCost);
}

// Adds one scan to the count; false once the scans are too many or cost too much.
bool CountScan(ScanBudget* budget, int scan, unsigned long long cost) {
  budget->cost += cost;
  budget->tooManyScans = scan > kMaxScans;
  budget->tooCostly = !budget->tooManyScans && budget->cost > budget->limit;
  return !budget->tooManyScans && !budget->tooCostly;
}

// Walks the markers of the whole stream as the decoder will, with the header already read, and
// counts each scan from its own header: so a picture whose scans are too many or cost too much is
// refused before any is decoded. Each segment is skipped by its length; a scan runs on through
// its coded data to the next marker that is not a stuffed byte or a restart marker. False when
// the count refused it; a stream it cannot follow is left to the decoder, which counts again.
bool CountScans(JpegSession* session) {
  j_decompress_ptr decoder = &session->decoder;
  const unsigned char* data = session->block;
  const size_t size = static_cast<size_t>(session->size);
  int scans = 0;
  size_t at = 2;  // past the start-of-image marker
  while (at + 1 < size) {
    if (data[at] != 0xFF || data[at + 1] == 0xFF) {
      ++at;  // bytes between segments and fill bytes, which the decoder passes over too
      continue;
    }
    const unsigned char code = data[at + 1];
    at += 2;
    if (code == kEndOfImage) break;
    if (code == 0x00 || code == 0x01 || (code >= kRestart0 && code <= kRestart7) || code == kStartOfImage) continue;
    if (at + 2 > size) break;
    const size_t length = static_cast<size_t>(data[at]) << 8 | data[at + 1];
    if (length < 2 || at + length > size) break;
    if (code == kStartOfScan) {
      if (length < 3) break;
      const unsigned char* header = data + at + 2;
      const int count = header[0];
      if (count < 1 || count > MAX_COMPS_IN_SCAN || length != static_cast<size_t>(6 + 2 * count)) break;
      jpeg_component_info* components[MAX_COMPS_IN_SCAN];
      for (int k = 0; k < count; ++k) {
        components[k] = nullptr;
        for (int c = 0; c < decoder->num_components && !components[k]; ++c)
          if (decoder->comp_info[c].component_id == header[1 + 2 * k]) components[k] = &decoder->comp_info[c];
        if (!components[k]) return true;  // the decoder refuses a scan of no such component
      }
      const unsigned long long cost =
          ScanCost(decoder, ScanBlocks(decoder, components, count), header[1 + 2 * count], header[2 + 2 * count]);
      if (!CountScan(&session->budget, ++scans, cost)) return false;
      at += length;
      // The coded data: a 0xFF in it is followed by a stuffed zero, fill bytes or a restart marker.
      while (at < size) {
        const void* found = std::memchr(data + at, 0xFF, size - at);
        if (!found) return true;
        size_t next = static_cast<size_t>(static_cast<const unsigned char*>(found) - data) + 1;
        while (next < size && data[next] == 0xFF) ++next;
        if (next >= size) return true;
        if (data[next] != 0x00 && (data[next] < kRestart0 || data[next] > kRestart7)) {
          at = next - 1;
          break;
        }
        at = next + 1;
      }
      continue;
    }
    at += length;
  }
  return true;
}

// Called by the library before each step of reading the scans in, so each scan is seen before
// its first row is decoded: it is counted again by the decoder's own account, which ends the
// decode should it ever find more than the walk of the markers did.
void JpegProgress(j_common_ptr common) {
  auto decoder = reinterpret_cast<j_decompress_ptr>(common);
  auto budget = reinterpret_cast<ScanBudget*>(decoder->progress);
  if (decoder->input_scan_number <= budget->countedScan) return;
  budget->countedScan = decoder->input_scan_number;
  budget->decoderCost += ScanCost(decoder, ScanBlocks(decoder, decoder->cur_comp_info, decoder->comps_in_scan),
                                  decoder->Ss, decoder->Se);
  const bool tooMany = decoder->input_scan_number > kMaxScans;
  if (tooMany || budget->decoderCost > budget->limit) {
    budget->tooManyScans = tooMany;
    budget->tooCostly = !tooMany;
    budget->cost = std::max(budget->cost, budget->decoderCost);
    ERREXIT(decoder, JERR_BAD_PROGRESSION);
  }
}

// The cap that refused the picture in words; empty when none did.
std::string CapWords(const JpegSession& session) {
  const std::string size = std::to_string(session.width) + " x " + std::to_string(session.height);
  if (session.arithmetic) return "a JPEG picture in arithmetic coding; only Huffman-coded ones are read";
  if (session.budget.tooManyScans) return "a JPEG picture of more than " + std::to_string(kMaxScans) + " scans";
  if (session.budget.tooCostly) {
    if (session.budget.limit == static_cast<unsigned long long>(kMaxJpegScanCost))
      return "a JPEG picture whose scans cost more than " + std::to_string(kMaxJpegScanCost) +
             " coefficients, four passes over a picture at the pixel cap";
    return "a JPEG picture whose scans cost more than the " + std::to_string(session.budget.limit) +
           " coefficients left of its budget";
  }
  if (!session.tooLarge) return "";
  if (session.width > kMaxSide || session.height > kMaxSide)
    return "a JPEG picture of " + size + " pixels, over the " + std::to_string(kMaxSide) + " a side may have";
  if (static_cast<unsigned long long>(session.width) * session.height > kMaxPixels)
    return "a JPEG picture of " + size + " pixels, over the " + std::to_string(kMaxPixels) + " a picture may have";
  return "a JPEG picture of " + size + " pixels, over the " + std::to_string(session.maxPixels) + " left of " +
         *session.pixelBudget;
}

// The decode proper; a library error leaves it through the jump in Decode.
bool Run(JpegSession* session) {
  jpeg_decompress_struct* decoder = &session->decoder;
  jpeg_create_decompress(decoder);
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
  // Its scans take the decoder about ten times the work of the same in Huffman coding, which
  // the scans' count does not see; no picture of ours is coded so.
  session->arithmetic = decoder->arith_code;
  if (session->arithmetic || !CountScans(session)) {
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

// One decode of size bytes at data; cap (when given) gets the cap that refused it in words.
bool DecodeBlock(OBitmap* picture, const unsigned char* data, int size, DibSection* shared,
                 unsigned long long maxPixels, const std::string& pixelBudget, long long* scanBudget,
                 std::string* cap) {
  JpegSession session;
  std::memset(&session, 0, sizeof session);
  session.maxPixels = maxPixels;
  session.pixelBudget = &pixelBudget;
  session.picture = picture;
  session.shared = shared;
  session.block = data;
  session.size = size;
  session.budget.limit = static_cast<unsigned long long>(std::max(0LL, scanBudget ? *scanBudget : kMaxJpegScanCost));
  const bool loaded = Decode(&session);
  // Only what was decoded, or the count that refused it, takes from the budget: below 0 tells the
  // caller it was the budget that refused the picture.
  if (scanBudget && (loaded || session.budget.tooCostly))
    *scanBudget -= static_cast<long long>(std::min<unsigned long long>(session.budget.cost, LLONG_MAX / 2));
  if (cap) *cap = loaded ? "" : CapWords(session);
  return loaded;
}

}  // namespace

bool LoadJpegMemory(OBitmap* picture, const void* data, int size, DibSection* shared, std::string* cap,
                    long long* scanBudget) {
  if (cap) cap->clear();
  // An empty block is empty input: nothing to decode.
  if (!picture || !data || size <= 0) return false;
  return DecodeBlock(picture, static_cast<const unsigned char*>(data), size, shared, kMaxPixels, "", scanBudget, cap);
}

bool LoadJpegFile(OBitmap* picture, const char* path, DibSection* shared, long long maxPixels,
                  const std::string& budget) {
  if (!picture || !path) return false;
  std::vector<unsigned char> bytes;
  if (!vortaline::ReadDataFile(path, bytes, kMaxFileBytes) || bytes.empty()) return false;
  const unsigned long long most =
      maxPixels < 0 ? kMaxPixels : std::min(kMaxPixels, static_cast<unsigned long long>(maxPixels));
  std::string cap;
  const bool loaded =
      DecodeBlock(picture, bytes.data(), static_cast<int>(bytes.size()), shared, most, budget, nullptr, &cap);
  if (!loaded && !cap.empty()) vortaline::TellRefused(vortaline::ResolveDataPath(path), cap);
  return loaded;
}
