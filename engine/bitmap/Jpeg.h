// JPEG pictures decoded into an OBitmap: the deciphered JPEG data of clip-file pictures and the
// picture files of the help text. Decoding is libjpeg's; any fault in the data gives false.
#pragma once

#include "engine/bitmap/OBitmap.h"

// The scans of a picture, each a pass over all its pixels, may come to this many pixels: four
// passes over a picture at the pixel cap. A baseline picture there takes one (three when its
// colours come in scans of their own); the ten of a progressive one suit a picture of a tenth of
// this (400 x 600), and more scans a smaller one.
constexpr long long kMaxJpegScanPixels = 4 * kMaxFilePicturePixels;

// Decodes size bytes at data into picture. When the JPEG's size differs from the picture's (or
// the picture has no pixels) the picture is made again at the JPEG's size, in shared when given.
// False for empty or damaged data (more than 100 scans, or scans past kMaxJpegScanPixels, count as
// damage), a picture over kMaxFilePicturePixels (judged from the header, nothing decoded), one that
// cannot be made, or a JPEG that is not a colour or grey picture.
bool LoadJpegMemory(OBitmap* picture, const void* data, int size, DibSection* shared = nullptr);

// As LoadJpegMemory, reading the data file at path; false (picture untouched) when it cannot
// be opened, is over 8 MiB, or its header gives more than maxPixels pixels (a negative maxPixels:
// the decoder's own limit), which is judged before anything is decoded.
bool LoadJpegFile(OBitmap* picture, const char* path, DibSection* shared = nullptr, long long maxPixels = -1);
