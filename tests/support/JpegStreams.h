// Hand-made JPEG streams for the readers' cap tests: flat pictures whose scans cost the reader a
// known number of coefficients, in Huffman or arithmetic coding.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "engine/clip/ClipFileWriter.h"

namespace jpegstreams {

using Bytes = std::vector<unsigned char>;

// A flat picture of width x height: grey (one component) or colour without subsampling (three
// blocks for every 8 x 8 pixels); scanInfo, when given, is the scan script of count scans.
inline Bytes Encode(int width, int height, bool grey, bool arithmetic, const jpeg_scan_info* scanInfo = nullptr,
                    int count = 0) {
  jpeg_compress_struct encoder;
  jpeg_error_mgr errors;
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  const int components = grey ? 1 : 3;
  encoder.image_width = static_cast<JDIMENSION>(width);
  encoder.image_height = static_cast<JDIMENSION>(height);
  encoder.input_components = components;
  encoder.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 75, TRUE);
  for (int c = 0; c < encoder.num_components; ++c)
    encoder.comp_info[c].h_samp_factor = encoder.comp_info[c].v_samp_factor = 1;
  encoder.arith_code = arithmetic ? TRUE : FALSE;
  if (scanInfo) {
    encoder.scan_info = scanInfo;
    encoder.num_scans = count;
  }
  jpeg_start_compress(&encoder, TRUE);
  const Bytes row(static_cast<size_t>(width) * components, 0x70);
  while (encoder.next_scanline < encoder.image_height) {
    JSAMPROW rows[1] = {const_cast<JSAMPROW>(row.data())};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

// A flat grey picture in scans of one coefficient each: the DC scan, then coefficients 1, 2, ...
// of their own, the last coming again past 64. So each scan costs 1 + kJpegBlockCost in each of
// its 8 x 8 blocks: 600 x 1000 (9375 blocks) in 96 scans costs 8,100,000.
inline Bytes GreyScans(int width, int height, int scans, bool arithmetic = false) {
  std::vector<jpeg_scan_info> script(static_cast<size_t>(scans < 64 ? scans : 64));
  for (size_t k = 0; k < script.size(); ++k) {
    script[k].comps_in_scan = 1;
    script[k].component_index[0] = 0;
    script[k].Ss = script[k].Se = static_cast<int>(k);
    script[k].Ah = script[k].Al = 0;
  }
  const Bytes first = Encode(width, height, true, arithmetic, script.data(), static_cast<int>(script.size()));
  return scans > 64 ? clipfile::RepeatLastScan(first, scans) : first;
}

}  // namespace jpegstreams
