// hostilegen: writes data files that every reader's cap lets through yet that ask the most of it:
// a clip of many empty sequences (and one of as many sequences and frames as the reader takes), a
// progressive JPEG (as the intro picture) whose last scan comes again and again, clips of one
// progressive JPEG as large as the reader takes (and one just past it), help texts of as many
// picture tags or words as the file cap lets in, a long quiet WAV and short ones at the highest
// rate. The start-up figures run the program with some of them in place of the game's own files;
// the fuzz build writes small ones, each just past a cap, as seeds.
// Usage: hostilegen --out DIR [--seeds]
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "dialogs/help/AFileView.h"
#include "dialogs/help/MarkupLayout.h"
#include "engine/bitmap/Jpeg.h"
#include "engine/bitmap/OBitmap.h"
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

// A flat grey width x height picture as a colour JPEG: its scans carry next to nothing.
// fullChroma: no colour subsampling, so the decoder keeps the most coefficients per pixel;
// arithmetic: arithmetic coding, whose scans cost the decoder far more than Huffman-coded ones,
// the more so over noise (noisy), where most coefficients are not zero.
Bytes EncodeFlat(int width, int height, bool progressive, bool fullChroma, bool arithmetic = false,
                 bool noisy = false) {
  Bytes bgr(size_t(width) * height * 3, 0x80);
  uint32_t seed = 1;
  if (noisy)
    for (uint8_t& value : bgr) value = uint8_t((seed = seed * 1103515245u + 12345u) >> 16);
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
  if (fullChroma)
    for (int c = 0; c < encoder.num_components; ++c) encoder.comp_info[c].h_samp_factor = encoder.comp_info[c].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&encoder);
  encoder.arith_code = arithmetic ? TRUE : FALSE;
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

// A clip of one sequence that shows count copies of the JPEG as its frames, one after another,
// and then, when extraPixels is given, a flat raw picture of that many pixels.
Bytes JpegClip(const Bytes& jpeg, int width, int height, int count = 1, int extraPixels = 0) {
  clipfile::File file;
  clipfile::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.type = clipfile::kJpeg;
  picture.jpegData = jpeg;
  file.sequences.resize(1);
  for (int k = 0; k < count; ++k) {
    file.pictures.push_back(picture);
    clipfile::Frame frame;
    frame.pictureIndex = k;
    file.sequences[0].frames.push_back(frame);
  }
  if (extraPixels > 0) {
    clipfile::Picture extra;
    extra.width = extraPixels;
    extra.height = 1;
    extra.bgr.assign(size_t(extraPixels) * 3, 0x40);
    file.pictures.push_back(extra);
  }
  return clipfile::Encode(file);
}

// The progressive JPEG with its last scan (a refinement over the whole picture) repeated as often
// as the decoder takes: the costliest scans inside the scan cap, count of them. Empty when not
// even the picture as it is loads.
Bytes CostliestScans(const Bytes& progressive, int* count = nullptr) {
  Bytes best;
  for (int scans = 10; scans <= 100; ++scans) {
    const Bytes repeated = clipfile::RepeatLastScan(progressive, scans);
    OBitmap picture;
    if (repeated.empty() || !LoadJpegMemory(&picture, repeated.data(), int(repeated.size()))) break;
    best = repeated;
    if (count) *count = scans;
  }
  return best;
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

bool SaveHelp(const std::string& path, const std::string& text) {
  return vortaline::WriteEncipheredFile(path.c_str(), &text, vortaline::kHelpFileKey, vortaline::kHelpFileKeyLength);
}

// k in base 36: keys and names as short as they can be.
std::string Key(size_t k) {
  std::string key;
  do {
    key.insert(key.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[k % 36]);
    k /= 36;
  } while (k);
  return key;
}

// tag(0), tag(1), ...: count of them, or as many as fit in cap bytes (the most a container holds).
template <typename Tag>
std::string Tags(size_t count, Tag tag, size_t cap = vortaline::kMaxContainerSize - 16) {
  std::string text;
  for (size_t k = 0; k < count; ++k) {
    const std::string next = tag(k);
    if (text.size() + next.size() > cap) break;
    text += next;
  }
  return text;
}

// The frames of 5 s at the device's 44100 Hz: the most a sound of the bank may hold.
constexpr uint32_t kMaxSoundFrames = 5 * 44100;

// The side of the largest square of at most pixels.
int Side(long long pixels) {
  int side = 1;
  while (static_cast<long long>(side + 1) * (side + 1) <= pixels) ++side;
  return side;
}
// The side of the largest square picture the readers take, and a height just past the cap for a
// width.
int CapSide() { return Side(kMaxFilePicturePixels); }
int PastCapHeight(int width) { return static_cast<int>(kMaxFilePicturePixels / width + 1); }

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
    for (const char* sub : {"clip", "jpeg", "wav", "markup"}) mkdir((out + "/" + sub).c_str(), 0755);
    if (!Save(out + "/clip/sequences.clp", SequencesClip(300, 0))) return Fail("cannot write sequences.clp");
    if (!Save(out + "/jpeg/scans.jpg", clipfile::RepeatLastScan(EncodeFlat(16, 16, true, false), 120)))
      return Fail("cannot write scans.jpg");
    if (!Save(out + "/wav/long.wav", QuietWave(4000, 24000))) return Fail("cannot write long.wav");
    if (!Save(out + "/wav/fast.wav", QuietWave(192000, kMaxSoundFrames + 1))) return Fail("cannot write fast.wav");
    // A picture one row past the pixel cap, alone and inside a clip.
    const int width = CapSide(), height = PastCapHeight(width);
    const Bytes large = EncodeFlat(width, height, false, false);
    if (!Save(out + "/jpeg/past_cap.jpg", large)) return Fail("cannot write past_cap.jpg");
    if (!Save(out + "/clip/past_cap.clp", JpegClip(large, width, height))) return Fail("cannot write past_cap.clp");
    // The costliest scans the decoder takes over a picture at the pixel cap, and one scan more.
    int scans = 0;
    const Bytes costly = CostliestScans(EncodeFlat(width, width, true, true), &scans);
    if (costly.empty() || !Save(out + "/jpeg/past_scan_cap.jpg", clipfile::RepeatLastScan(costly, scans + 1)))
      return Fail("cannot write past_scan_cap.jpg");
    // Four pictures at the pixel cap and a few pixels more: one past what a clip file may hold.
    const Bytes atCap = EncodeFlat(width, width, false, false);
    const int pastFile = static_cast<int>(kMaxClipFilePixels - 4LL * width * width + 1);
    if (!Save(out + "/clip/past_file_cap.clp", JpegClip(atCap, width, width, 4, pastFile)))
      return Fail("cannot write past_file_cap.clp");
    // A small picture in arithmetic coding; and two progressive pictures whose scans each fit the
    // scan cap and together do not, in one clip.
    if (!Save(out + "/jpeg/arithmetic.jpg", EncodeFlat(16, 16, true, false, true)))
      return Fail("cannot write arithmetic.jpg");
    const Bytes half = clipfile::RepeatLastScan(EncodeFlat(width, width, true, true), (scans + 10) / 2);
    if (half.empty() || !Save(out + "/clip/past_scan_budget.clp", JpegClip(half, width, width, 2)))
      return Fail("cannot write past_scan_budget.clp");
    // One picture tag more than a text may register; the last key is the one shown.
    const std::string tags = Tags(kMaxMarkupPictures + 1, [](size_t k) { return "<add_clip_" + Key(k) + "_>"; });
    const std::string shown = "<pic_up_" + Key(kMaxMarkupPictures) + "> <pic_up_0>";
    // The markup target takes its first two bytes as the width and the alignment.
    Bytes markup = {200, 0};
    markup.insert(markup.end(), tags.begin(), tags.end());
    markup.insert(markup.end(), shown.begin(), shown.end());
    if (!Save(out + "/markup/pictures.txt", markup))
      return Fail("cannot write pictures.txt");
    return 0;
  }

  if (!Save(out + "/shadow.clp", SequencesClip(10000, 0))) return Fail("cannot write shadow.clp");
  // The most the clip reader's caps let through: 64 sequences, 1000 frames.
  if (!Save(out + "/shadow_full.clp", SequencesClip(64, 15))) return Fail("cannot write shadow_full.clp");
  const Bytes scans = clipfile::RepeatLastScan(EncodeFlat(400, 400, true, false), 20000);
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
  // The longest interface sound (5 s) at the highest rate: the conversion to the device's format
  // starts from a work buffer four times its size. And at that rate as many frames as the bank
  // takes, those of 5 s at the device's rate.
  if (!Save(out + "/fast.wav", QuietWave(192000, 192000 * 5)) ||
      !Save(out + "/fast_cap.wav", QuietWave(192000, kMaxSoundFrames)))
    return Fail("cannot write the fast sounds");

  // Help texts of picture tags, each under a key of its own: naming one clip of ours, naming
  // files that are not there, and as short as a registering tag can be (an empty path) up to the
  // file's cap; and the cap filled with one-letter words.
  if (!SaveHelp(out + "/help_clip_tags.dat",
                Tags(100000, [](size_t k) { return "<add_clip_" + Key(k) + "_clp/ball0.clp>"; })) ||
      !SaveHelp(out + "/help_missing.dat",
                Tags(140000, [](size_t k) { return "<add_jpeg_" + Key(k) + "_" + Key(k) + ".jpg>"; })) ||
      !SaveHelp(out + "/help_short.dat", Tags(SIZE_MAX, [](size_t k) { return "<add_clip_" + Key(k) + "_>"; })) ||
      !SaveHelp(out + "/help_words.dat", Tags(SIZE_MAX, [](size_t) { return std::string("a "); })))
    return Fail("cannot write the help texts");
  // The same at the help file's own cap.
  const size_t helpCap = kMaxTextFileBytes - 16;
  if (!SaveHelp(out + "/help_clip_tags_cap.dat",
                Tags(SIZE_MAX, [](size_t k) { return "<add_clip_" + Key(k) + "_clp/ball0.clp>"; }, helpCap)) ||
      !SaveHelp(out + "/help_missing_cap.dat",
                Tags(SIZE_MAX, [](size_t k) { return "<add_jpeg_" + Key(k) + "_" + Key(k) + ".jpg>"; }, helpCap)) ||
      !SaveHelp(out + "/help_words_cap.dat", Tags(SIZE_MAX, [](size_t) { return std::string("a "); }, helpCap)))
    return Fail("cannot write the help texts at the cap");

  // Clips of JPEGs without colour subsampling, whose decoder keeps a coefficient for every pixel
  // of every component: progressive at 4096 x 4096, baseline at the pixel cap, progressive at the
  // pixel cap with as many costly scans as the scan cap lets through, four baseline pictures at
  // the pixel cap (as many pixels as a clip file may hold, 600 x 1000 each, whose 8 x 8 blocks
  // fill the scan cap exactly), an ordinary progressive one of 800 x 600 (libjpeg's ten scans, as
  // an editor writes them), and four frames of 400 x 400 (an intro of four frames).
  const int capSide = CapSide();
  int costlyScans = 0;
  const Bytes costly = CostliestScans(EncodeFlat(capSide, capSide, true, true), &costlyScans);
  const Bytes baseline = EncodeFlat(capSide, capSide, false, true);
  if (costly.empty() ||
      !Save(out + "/progressive_4096.clp", JpegClip(EncodeFlat(4096, 4096, true, true), 4096, 4096)) ||
      !Save(out + "/baseline_cap.clp", JpegClip(baseline, capSide, capSide)) ||
      !Save(out + "/progressive_cap.clp", JpegClip(costly, capSide, capSide)) ||
      !Save(out + "/four_at_cap.clp", JpegClip(EncodeFlat(600, 1000, false, true), 600, 1000, 4)) ||
      !Save(out + "/progressive_800x600.clp", JpegClip(EncodeFlat(800, 600, true, true), 800, 600)) ||
      !Save(out + "/four_400x400.clp", JpegClip(EncodeFlat(400, 400, false, false), 400, 400, 4)))
    return Fail("cannot write the JPEG clips");
  // The same costly scans four times in one clip, each inside the scan cap; the same again in
  // arithmetic coding over noise, one and four; one scan past the cap in both; and 365 pictures of
  // 80 x 80 in 100 scans each (2,336,000 pixels, inside the clip's cap), in both codings.
  const Bytes arithmetic =
      clipfile::RepeatLastScan(EncodeFlat(capSide, capSide, true, true, true, true), costlyScans);
  const Bytes pastCap = clipfile::RepeatLastScan(costly, costlyScans + 1);
  const Bytes arithmeticPastCap = clipfile::RepeatLastScan(arithmetic, costlyScans + 1);
  const int small = 80, smallCount = 365;
  const Bytes smallScans = clipfile::RepeatLastScan(EncodeFlat(small, small, true, true), 100);
  const Bytes smallArithmetic = clipfile::RepeatLastScan(EncodeFlat(small, small, true, true, true), 100);
  if (arithmetic.empty() || pastCap.empty() || arithmeticPastCap.empty() || smallScans.empty() ||
      smallArithmetic.empty() || !Save(out + "/four_scan_cap.clp", JpegClip(costly, capSide, capSide, 4)) ||
      !Save(out + "/arithmetic_cap.clp", JpegClip(arithmetic, capSide, capSide)) ||
      !Save(out + "/four_arithmetic_cap.clp", JpegClip(arithmetic, capSide, capSide, 4)) ||
      !Save(out + "/past_scan_cap.clp", JpegClip(pastCap, capSide, capSide)) ||
      !Save(out + "/arithmetic_past_cap.clp", JpegClip(arithmeticPastCap, capSide, capSide)) ||
      !Save(out + "/small_scans.clp", JpegClip(smallScans, small, small, smallCount)) ||
      !Save(out + "/small_arithmetic.clp", JpegClip(smallArithmetic, small, small, smallCount)))
    return Fail("cannot write the clips of costly scans");
  return 0;
}
