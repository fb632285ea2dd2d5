// hostilegen: writes data files that every reader's cap lets through yet that ask the most of it:
// a clip of many empty sequences (and one of as many sequences and frames as the reader takes), a progressive JPEG (as the intro picture) whose last scan comes
// again and again, a help text whose picture tags all name one large JPEG, and a long quiet WAV.
// The start-up figures run the program with one of them in place of the game's own file; the fuzz
// build writes small ones as seeds.
// Usage: hostilegen --out DIR [--seeds]
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/clip/ClipFileWriter.h"
#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"

namespace {

using Bytes = std::vector<uint8_t>;

int Fail(const std::string& what) {
  std::fprintf(stderr, "hostilegen: %s\n", what.c_str());
  return 1;
}

bool Save(const std::string& path, const Bytes& bytes) {
  return !bytes.empty() && vortaline::WriteFileAtomically(path, bytes.data(), bytes.size());
}

// A flat grey width x height picture as a progressive colour JPEG: its scans carry next to nothing.
Bytes EncodeProgressive(int width, int height) {
  const Bytes bgr(size_t(width) * height * 3, 0x80);
  jpeg_compress_struct encoder;
  jpeg_error_mgr errors;
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &out, &size);
  encoder.image_width = JDIMENSION(width);
  encoder.image_height = JDIMENSION(height);
  encoder.input_components = 3;
  encoder.in_color_space = JCS_RGB;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, 85, TRUE);
  jpeg_simple_progression(&encoder);
  jpeg_start_compress(&encoder, TRUE);
  std::vector<JSAMPLE> row(size_t(width) * 3);
  while (encoder.next_scanline < encoder.image_height) {
    const uint8_t* in = &bgr[size_t(encoder.next_scanline) * width * 3];
    for (int x = 0; x < width; ++x) {
      row[x * 3] = in[x * 3 + 2];
      row[x * 3 + 1] = in[x * 3 + 1];
      row[x * 3 + 2] = in[x * 3];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  jpeg_destroy_compress(&encoder);
  Bytes jpeg(out, out + size);
  std::free(out);
  return jpeg;
}

// A clip of one small picture and sequences of framesEach frames, all of that picture; the first
// sequence has one frame at least, so the clip shows.
Bytes SequencesClip(int sequences, int framesEach) {
  clipfile::File file;
  clipfile::Picture picture;
  picture.width = picture.height = 4;
  picture.bgr.assign(4 * 4 * 3, 0x40);
  file.pictures.push_back(picture);
  file.sequences.resize(size_t(sequences));
  for (auto& sequence : file.sequences) sequence.frames.resize(size_t(framesEach));
  if (file.sequences[0].frames.empty()) file.sequences[0].frames.push_back(clipfile::Frame());
  return clipfile::Encode(file);
}

Bytes JpegClip(const Bytes& jpeg, int width, int height) {
  clipfile::File file;
  clipfile::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.type = clipfile::kJpeg;
  picture.jpegData = jpeg;
  file.pictures.push_back(picture);
  file.sequences.resize(1);
  file.sequences[0].frames.push_back(clipfile::Frame());
  return clipfile::Encode(file);
}

// 8-bit mono PCM of dataBytes bytes of silence at rate frames a second.
Bytes QuietWave(uint32_t rate, uint32_t dataBytes) {
  Bytes wav(44 + dataBytes, 0x80);
  auto put32 = [&wav](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) wav[at + k] = uint8_t(v >> (8 * k));
  };
  auto put16 = [&wav](size_t at, uint16_t v) {
    wav[at] = uint8_t(v);
    wav[at + 1] = uint8_t(v >> 8);
  };
  std::memcpy(&wav[0], "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, rate);
  put32(28, rate);
  put16(32, 1);
  put16(34, 8);
  std::memcpy(&wav[36], "data", 4);
  put32(40, dataBytes);
  return wav;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  bool seeds = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc)
      out = argv[++i];
    else if (arg == "--seeds")
      seeds = true;
    else
      return Fail("usage: hostilegen --out DIR [--seeds]");
  }
  if (out.empty()) return Fail("usage: hostilegen --out DIR [--seeds]");
  mkdir(out.c_str(), 0755);

  if (seeds) {
    // Just past each cap, and small: the fuzzers start from the edge.
    for (const char* sub : {"clip", "jpeg", "wav"}) mkdir((out + "/" + sub).c_str(), 0755);
    if (!Save(out + "/clip/sequences.clp", SequencesClip(300, 0))) return Fail("cannot write sequences.clp");
    if (!Save(out + "/jpeg/scans.jpg", clipfile::RepeatLastScan(EncodeProgressive(16, 16), 120)))
      return Fail("cannot write scans.jpg");
    if (!Save(out + "/wav/long.wav", QuietWave(4000, 24000))) return Fail("cannot write long.wav");
    return 0;
  }

  if (!Save(out + "/shadow.clp", SequencesClip(10000, 0))) return Fail("cannot write shadow.clp");
  // The most the clip reader's caps let through: 64 sequences, 1000 frames.
  if (!Save(out + "/shadow_full.clp", SequencesClip(64, 15))) return Fail("cannot write shadow_full.clp");
  const Bytes scans = clipfile::RepeatLastScan(EncodeProgressive(400, 400), 20000);
  if (!Save(out + "/intro.clp", JpegClip(scans, 400, 400))) return Fail("cannot write intro.clp");

  const int side = 4096;
  if (!Save(out + "/large.jpg", clipfile::EncodeJpeg(side, side, Bytes(size_t(side) * side * 3, 0x60), 75)))
    return Fail("cannot write large.jpg");
  std::string help;
  for (int k = 0; k < 400; ++k) help += "<add_jpeg_p" + std::to_string(k) + "_large.jpg>\n";
  help += "Pictures.<br>\n";
  if (!vortaline::WriteEncipheredFile((out + "/help.dat").c_str(), &help, vortaline::kHelpFileKey,
                                      vortaline::kHelpFileKeyLength))
    return Fail("cannot write help.dat");

  // 1 MiB of samples, the most a sound file may hold: 262 s at the lowest rate.
  if (!Save(out + "/long.wav", QuietWave(4000, (1u << 20) - 44))) return Fail("cannot write long.wav");
  return 0;
}
