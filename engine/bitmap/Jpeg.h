// JPEG pictures decoded into an OBitmap: the deciphered JPEG data of clip-file pictures and the
// picture files of the help text. Decoding is libjpeg's; any fault in the data gives false.
#pragma once

#include <string>

#include "engine/bitmap/OBitmap.h"

// What the decoder's walk through one block of a scan costs beyond the block's coefficients, in
// coefficients: a scan of one coefficient still visits every block.
constexpr long long kJpegBlockCost = 8;
// The scans of a picture file, and those of all the pictures of one clip file together, may cost
// this many coefficients in all: a scan costs the coefficients of its spectral range (a sequential
// scan all 64) and kJpegBlockCost in each block of its components. Four such passes over the
// three colour planes of a picture at the pixel cap: a baseline picture takes one, the ten scans
// of an ordinary progressive one (libjpeg's script, as editors write it) 2.6 at that size, and
// fewer at a smaller size or with subsampled colours.
constexpr long long kMaxJpegScanCost = 4LL * 3 * (kMaxFilePicturePixels / 64) * (64 + kJpegBlockCost);

// Decodes size bytes at data into picture. When the JPEG's size differs from the picture's (or
// the picture has no pixels) the picture is made again at the JPEG's size, in shared when given.
// False for empty or damaged data, a picture over kMaxFilePicturePixels or in arithmetic coding
// (judged from the header), more than 100 scans or scans that cost more than its budget (judged
// from the scans' own headers, before any is decoded), one that cannot be made, or a JPEG that is
// not a colour or grey picture. When one of those caps refused it, cap (when given) gets which in
// words, for the caller to name the file by; else it is emptied. scanBudget (when given) is what
// its scans may cost, kMaxJpegScanCost when not, and gets what is left of it after them (below 0
// when they cost more), so that the pictures of one file can share one budget.
bool LoadJpegMemory(OBitmap* picture, const void* data, int size, DibSection* shared = nullptr,
                    std::string* cap = nullptr, long long* scanBudget = nullptr);

// As LoadJpegMemory, reading the data file at path whole; false (picture untouched) when it
// cannot be read, is over 8 MiB, or its header gives more than maxPixels pixels (a negative
// maxPixels: the decoder's own limit), which is judged before anything is decoded. A file refused
// at one of these caps, or at the decoder's, is named on stderr with the cap; budget is what
// maxPixels is left of, in the words of that line ("the 4194304 the pictures of its text may share").
bool LoadJpegFile(OBitmap* picture, const char* path, DibSection* shared = nullptr, long long maxPixels = -1,
                  const std::string& budget = "its budget");
