// JPEG loading from memory and from files, with fixtures the test encodes itself: colour and grey
// pictures, sizes that differ from the picture, and damaged, cut, empty and foreign data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

#include "bitmap/PixelAccess.h"
#include "engine/bitmap/Jpeg.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/ClipFileWriter.h"
#include "engine/clip/OClip.h"
#include "engine/core/DataFiles.h"
#include "support/JpegStreams.h"
#include "support/TestData.h"

namespace {

using Bytes = std::vector<unsigned char>;
// Colour of pixel (x, y) as 0xRRGGBB; for grey pictures the low byte, for CMYK four bytes.
using PixelFn = std::function<unsigned(int x, int y)>;

// fullChroma: no colour subsampling (exact colours at small sizes); else libjpeg's default 2 x 2.
Bytes Encode(int width, int height, J_COLOR_SPACE space, const PixelFn& pixel, int quality = 100,
             int commentBytes = 0, bool progressive = false, bool fullChroma = true) {
  jpeg_compress_struct encoder;
  jpeg_error_mgr errors;
  encoder.err = jpeg_std_error(&errors);
  jpeg_create_compress(&encoder);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&encoder, &buffer, &size);
  int components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
  encoder.image_width = static_cast<JDIMENSION>(width);
  encoder.image_height = static_cast<JDIMENSION>(height);
  encoder.input_components = components;
  encoder.in_color_space = space;
  jpeg_set_defaults(&encoder);
  jpeg_set_quality(&encoder, quality, TRUE);
  if (space == JCS_RGB && fullChroma) {
    for (int c = 0; c < 3; ++c) encoder.comp_info[c].h_samp_factor = encoder.comp_info[c].v_samp_factor = 1;
  }
  if (progressive) jpeg_simple_progression(&encoder);
  jpeg_start_compress(&encoder, TRUE);
  if (commentBytes > 0) {
    Bytes comment(static_cast<size_t>(commentBytes), 'c');
    jpeg_write_marker(&encoder, JPEG_COM, comment.data(), static_cast<unsigned>(commentBytes));
  }
  Bytes row(static_cast<size_t>(width) * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned v = pixel(x, y);
      unsigned char* p = &row[static_cast<size_t>(x) * components];
      if (components == 1) {
        p[0] = static_cast<unsigned char>(v);
      } else if (components == 3) {
        p[0] = static_cast<unsigned char>(v >> 16);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v);
      } else {
        for (int c = 0; c < 4; ++c) p[c] = static_cast<unsigned char>(v >> (24 - 8 * c));
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&encoder, rows, 1);
  }
  jpeg_finish_compress(&encoder);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&encoder);
  std::free(buffer);
  return out;
}

unsigned Noise(int x, int y) { return static_cast<unsigned>((x * 2654435761u) ^ (y * 40503u) ^ (x * y * 97u)) & 0xFFFFFF; }

bool Near(int actual, int expected, int tolerance = 3) {
  for (int shift = 0; shift < 24; shift += 8) {
    int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
    if (a - e > tolerance || e - a > tolerance) return false;
  }
  return true;
}

bool Load(OBitmap& picture, const Bytes& bytes, DibSection* shared = nullptr) {
  return LoadJpegMemory(&picture, bytes.data(), static_cast<int>(bytes.size()), shared);
}

TEST(Jpeg, TopScanLineBecomesRowZeroInBlueGreenRed) {
  Bytes jpeg = Encode(8, 8, JCS_RGB, [](int, int y) { return y < 4 ? 0xFF0000u : 0x0000FFu; });
  OBitmap picture;
  ASSERT_TRUE(Load(picture, jpeg));
  ASSERT_EQ(picture.Width(), 8);
  ASSERT_EQ(picture.Height(), 8);
  const unsigned char* top = PixelAt(picture, 3, 1);
  EXPECT_LE(top[0], 3);  // blue
  EXPECT_LE(top[1], 3);  // green
  EXPECT_GE(top[2], 252);  // red
  EXPECT_TRUE(Near(GetPixel(picture, 3, 6), 0x0000FF));
}

TEST(Jpeg, PictureOfTheSameSizeKeepsItsPixelsOtherSizesAreMadeAgain) {
  Bytes jpeg = Encode(3, 2, JCS_RGB, [](int x, int) { return x == 0 ? 0x00FF00u : 0x808080u; });

  OBitmap same(3, 2);
  const unsigned char* before = same.Pixels();
  ASSERT_TRUE(Load(same, jpeg));
  EXPECT_EQ(same.Pixels(), before);
  EXPECT_TRUE(Near(GetPixel(same, 0, 1), 0x00FF00, 8));

  OBitmap larger(10, 10);
  ASSERT_TRUE(Load(larger, jpeg));
  EXPECT_EQ(larger.Width(), 3);
  EXPECT_EQ(larger.Height(), 2);

  DibSection* section = new DibSection();  // goes with its last picture
  ASSERT_TRUE(section->Create(20, 4));
  OBitmap first(5, 4, section);
  OBitmap placed(10, 10);
  ASSERT_TRUE(Load(placed, jpeg, section));
  EXPECT_EQ(placed.data->dib, section);
  EXPECT_EQ(placed.data->dibX, 5);
  EXPECT_EQ(section->nextX, 8);

  // A section without room left fails the load.
  OBitmap noRoom(1, 1);
  DibSection* full = new DibSection();
  ASSERT_TRUE(full->Create(2, 2));
  OBitmap occupant(2, 2, full);
  EXPECT_FALSE(Load(noRoom, jpeg, full));
  EXPECT_EQ(noRoom.failed, 1);
}

TEST(Jpeg, GreyPicturesComeOutGrey) {
  Bytes jpeg = Encode(16, 4, JCS_GRAYSCALE, [](int x, int) { return static_cast<unsigned>(x * 16); });
  OBitmap picture;
  ASSERT_TRUE(Load(picture, jpeg));
  for (int x = 0; x < 16; ++x) {
    int p = GetPixel(picture, x, 2);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_EQ(p & 0xFF, (p >> 16) & 0xFF);
    EXPECT_NEAR(p & 0xFF, x * 16, 4);
  }
}

TEST(Jpeg, FourComponentPicturesAreRefused) {
  Bytes jpeg = Encode(16, 16, JCS_CMYK, [](int x, int y) { return static_cast<unsigned>(x * y) * 0x01010101u; });
  OBitmap picture(16, 16);
  picture.fillColour = 0x123456;
  picture.Fill(nullptr);
  EXPECT_FALSE(Load(picture, jpeg));
  EXPECT_EQ(GetPixel(picture, 15, 0), 0x123456);
}

TEST(Jpeg, LargeInputsCrossTheReadBufferAndSkips) {
  // A noisy picture and a long comment: many buffer fills, and a skip across several of them.
  for (bool progressive : {false, true}) {
    Bytes jpeg = Encode(96, 64, JCS_RGB, Noise, 95, 20000, progressive);
    ASSERT_GT(jpeg.size(), 4096u * 6);
    OBitmap picture;
    ASSERT_TRUE(Load(picture, jpeg)) << progressive;
    EXPECT_EQ(picture.Width(), 96);
    EXPECT_EQ(picture.Height(), 64);
  }
}

TEST(Jpeg, StreamsOfMoreThanAHundredScansAreRefusedAsDamaged) {
  const Bytes progressive = Encode(16, 16, JCS_RGB, [](int, int) { return 0x808080u; }, 85, 0, true);
  for (const auto& [scans, loads] : std::vector<std::pair<int, bool>>{{100, true}, {101, false}, {20000, false}}) {
    const Bytes repeated = clipfile::RepeatLastScan(progressive, scans);
    ASSERT_FALSE(repeated.empty()) << scans;
    OBitmap picture;
    EXPECT_EQ(Load(picture, repeated), loads) << scans << " scans";
  }
}

TEST(Jpeg, DataCutShortStillLoads) {
  Bytes jpeg = Encode(64, 64, JCS_RGB, Noise, 90);
  for (size_t keep : {jpeg.size() / 2, jpeg.size() * 3 / 4, jpeg.size() - 2}) {
    Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(keep));
    OBitmap picture;
    EXPECT_TRUE(Load(picture, cut)) << keep;
    EXPECT_EQ(picture.Width(), 64);
  }
}

TEST(Jpeg, DamagedEmptyAndForeignDataGiveFalse) {
  Bytes jpeg = Encode(16, 16, JCS_RGB, Noise);
  Bytes notJpeg = {'B', 'M', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Bytes headerOnly(jpeg.begin(), jpeg.begin() + 20);
  Bytes huge = jpeg;  // frame header claiming 60000 x 60000
  for (size_t i = 0; i + 8 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = huge[i + 7] = 0xEA;
      huge[i + 6] = huge[i + 8] = 0x60;
      break;
    }
  for (const Bytes* bad : {&notJpeg, &headerOnly, &huge}) {
    OBitmap picture(4, 4);
    EXPECT_FALSE(Load(picture, *bad));
    EXPECT_EQ(picture.Width(), 4);
  }
  OBitmap picture(4, 4);
  EXPECT_FALSE(LoadJpegMemory(&picture, jpeg.data(), 0, nullptr));
  EXPECT_FALSE(LoadJpegMemory(&picture, jpeg.data(), -5, nullptr));
  EXPECT_FALSE(LoadJpegMemory(&picture, nullptr, 10, nullptr));
  EXPECT_FALSE(LoadJpegMemory(nullptr, jpeg.data(), static_cast<int>(jpeg.size()), nullptr));
}

TEST(Jpeg, CorruptedBytesNeverCrash) {
  Bytes jpeg = Encode(24, 24, JCS_RGB, Noise, 80);
  unsigned seed = 12345;
  for (int round = 0; round < 200; ++round) {
    Bytes damaged = jpeg;
    for (int k = 0; k < 4; ++k) {
      seed = seed * 1103515245u + 12345u;
      damaged[(seed >> 8) % damaged.size()] = static_cast<unsigned char>(seed >> 20);
    }
    OBitmap picture;
    Load(picture, damaged);  // true or false; the sanitizers watch
    if (picture.Pixels()) {
      EXPECT_GT(picture.Width(), 0);
    }
  }
}

class JpegFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vortaline_jpeg_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    for (const std::string& f : files) std::remove(f.c_str());
    rmdir(dir.c_str());
  }
  std::string Write(const char* name, const Bytes& bytes) {
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files.push_back(path);
    return path;
  }
  std::string dir;
  std::vector<std::string> files;
};

TEST_F(JpegFile, LoadsFilesAndRefusesMissingOrEmptyOnes) {
  std::string good = Write("pic.jpg", Encode(40, 30, JCS_RGB, Noise, 90, 9000));
  std::string empty = Write("empty.jpg", {});
  std::string text = Write("text.jpg", Bytes{'h', 'e', 'l', 'l', 'o'});

  OBitmap picture;
  EXPECT_TRUE(LoadJpegFile(&picture, good.c_str()));
  EXPECT_EQ(picture.Width(), 40);
  EXPECT_EQ(picture.Height(), 30);

  OBitmap untouched(5, 5);
  const unsigned char* pixels = untouched.Pixels();
  EXPECT_FALSE(LoadJpegFile(&untouched, (dir + "/missing.jpg").c_str()));
  EXPECT_EQ(untouched.Pixels(), pixels);
  EXPECT_EQ(untouched.Width(), 5);
  EXPECT_FALSE(LoadJpegFile(&untouched, empty.c_str()));
  EXPECT_FALSE(LoadJpegFile(&untouched, text.c_str()));
  EXPECT_FALSE(LoadJpegFile(&untouched, nullptr));
}

TEST_F(JpegFile, PicturesOverTheGivenPixelsOrFilesOver8MiBAreRefusedUndecoded) {
  const Bytes jpeg = Encode(64, 48, JCS_RGB, Noise, 90);
  const std::string path = Write("pic.jpg", jpeg);
  OBitmap fits;
  EXPECT_TRUE(LoadJpegFile(&fits, path.c_str(), nullptr, 64 * 48));
  EXPECT_EQ(fits.Width(), 64);
  OBitmap untouched(5, 5);
  const unsigned char* pixels = untouched.Pixels();
  EXPECT_FALSE(LoadJpegFile(&untouched, path.c_str(), nullptr, 64 * 48 - 1));
  EXPECT_EQ(untouched.Pixels(), pixels) << "judged by the header, nothing made";
  EXPECT_EQ(untouched.Width(), 5);

  // Bytes after the end marker are read past by the decoder; a file this long is refused unread.
  Bytes padded = jpeg;
  padded.resize((size_t(8) << 20) + 1, 0);
  EXPECT_FALSE(LoadJpegFile(&untouched, Write("padded.jpg", padded).c_str()));
  padded.resize(size_t(8) << 20);
  OBitmap within;
  EXPECT_TRUE(LoadJpegFile(&within, Write("within.jpg", padded).c_str()));
}

// Each cap of the reader holds at its value and refuses one step past it, from memory with the
// cap's words and from a file with its line on stderr: the scans' cost (a grey 600 x 1000 picture
// has 9375 blocks, each scan of one coefficient costs 9 in each), their count, the pixels and the
// side, the pixels left of a caller's budget, and the coding.
TEST_F(JpegFile, EachCapHoldsAtItsValueAndRefusesOneStepPastWithItsLine) {
  static_assert(9375 * 9 * 96 == kMaxJpegScanCost, "96 scans of the grey picture cost the scan cap");
  const std::string costly = "a JPEG picture whose scans cost more than 8100000 coefficients, four passes over a "
                             "picture at the pixel cap";
  const struct {
    const char* what;
    Bytes jpeg;
    long long maxPixels;  // -1: the reader's own cap
    const char* cap;      // the words of the cap that refuses it; null: it loads
  } cases[] = {
      {"95 scans of 84375", jpegstreams::GreyScans(600, 1000, 95), -1, nullptr},
      {"96 scans of 84375: the scan cap", jpegstreams::GreyScans(600, 1000, 96), -1, nullptr},
      {"97 scans of 84375", jpegstreams::GreyScans(600, 1000, 97), -1, costly.c_str()},
      {"100 scans", jpegstreams::GreyScans(16, 16, 100), -1, nullptr},
      {"101 scans", jpegstreams::GreyScans(16, 16, 101), -1, "a JPEG picture of more than 100 scans"},
      {"800 x 750 pixels", jpegstreams::GreyScans(800, 750, 1), -1, nullptr},
      {"800 x 751 pixels", jpegstreams::GreyScans(800, 751, 1), -1,
       "a JPEG picture of 800 x 751 pixels, over the 600000 a picture may have"},
      {"8192 a side", jpegstreams::GreyScans(8192, 8, 1), -1, nullptr},
      {"8193 a side", jpegstreams::GreyScans(8, 8193, 1), -1,
       "a JPEG picture of 8 x 8193 pixels, over the 8192 a side may have"},
      {"all that is left", jpegstreams::GreyScans(64, 48, 1), 64 * 48, nullptr},
      {"a pixel more than is left", jpegstreams::GreyScans(64, 48, 1), 64 * 48 - 1,
       "a JPEG picture of 64 x 48 pixels, over the 3071 left of the 5000 of a test"},
      {"arithmetic coding", jpegstreams::GreyScans(16, 16, 2, true), -1,
       "a JPEG picture in arithmetic coding; only Huffman-coded ones are read"},
  };
  vortaline::ForgetRefusedFiles();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.jpeg.empty());
    if (c.maxPixels < 0) {
      OBitmap picture;
      std::string cap = "unset";
      EXPECT_EQ(LoadJpegMemory(&picture, c.jpeg.data(), static_cast<int>(c.jpeg.size()), nullptr, &cap), !c.cap);
      EXPECT_EQ(cap, c.cap ? c.cap : "");
    }
    const std::string path = Write(("cap" + std::to_string(n++) + ".jpg").c_str(), c.jpeg);
    OBitmap picture;
    ::testing::internal::CaptureStderr();
    const bool loaded = LoadJpegFile(&picture, path.c_str(), nullptr, c.maxPixels, "the 5000 of a test");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, !c.cap);
    EXPECT_EQ(said, c.cap ? "Vortaline: the data file " + path + " is refused at a cap: " + c.cap + "\n" : "");
  }
}

// One budget shared by the pictures read one after another: each takes its scans' cost from it,
// and the one that costs more than is left is refused with the budget below 0.
TEST(Jpeg, PicturesReadInTurnShareOneScanBudget) {
  const Bytes half = jpegstreams::GreyScans(600, 1000, 48);
  const Bytes one = jpegstreams::GreyScans(600, 1000, 1);
  long long budget = kMaxJpegScanCost;
  OBitmap picture;
  std::string cap;
  ASSERT_TRUE(LoadJpegMemory(&picture, half.data(), static_cast<int>(half.size()), nullptr, &cap, &budget));
  EXPECT_EQ(budget, kMaxJpegScanCost - 9375 * 9 * 48);
  ASSERT_TRUE(LoadJpegMemory(&picture, half.data(), static_cast<int>(half.size()), nullptr, &cap, &budget));
  EXPECT_EQ(budget, 0);
  EXPECT_FALSE(LoadJpegMemory(&picture, one.data(), static_cast<int>(one.size()), nullptr, &cap, &budget));
  EXPECT_LT(budget, 0);
  EXPECT_EQ(cap, "a JPEG picture whose scans cost more than the 0 coefficients left of its budget");
  // A picture refused for another cap takes nothing from it.
  long long untouched = 1000;
  const Bytes arithmetic = jpegstreams::GreyScans(16, 16, 2, true);
  EXPECT_FALSE(LoadJpegMemory(&picture, arithmetic.data(), static_cast<int>(arithmetic.size()), nullptr, &cap,
                              &untouched));
  EXPECT_EQ(untouched, 1000);
}

// Pictures far larger than the game's own are refused from the header, before their pixels or a
// progressive picture's coefficients are made: from memory (clip pictures) and from files alike.
// Ordinary progressive pictures up to the pixel cap load: their scans are counted by what they cost.
TEST_F(JpegFile, PicturesPastThePixelCapAreRefusedOrdinaryProgressiveOnesLoad) {
  static_assert(800 * 750 == kMaxFilePicturePixels, "the sizes below stand at the pixel cap");
  const struct {
    int width, height;
    bool progressive, fullChroma, loads;
  } cases[] = {
      {800, 750, false, true, true},  {800, 751, false, true, false}, {8192, 73, false, true, true},
      {8192, 74, false, true, false},
      // libjpeg's ten scans, with and without subsampled colours (editors write both), at the
      // game's largest size and at the pixel cap.
      {800, 600, true, false, true},  {800, 600, true, true, true},   {800, 750, true, true, true},
      {800, 751, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.progressive ? " progressive" : "") +
                 (c.fullChroma ? "" : " subsampled"));
    const Bytes jpeg = Encode(c.width, c.height, JCS_RGB, Noise, 75, 0, c.progressive, c.fullChroma);
    const std::string path = Write("cap.jpg", jpeg);
    OBitmap fromMemory(5, 5), fromFile(5, 5);
    const unsigned char* pixels = fromMemory.Pixels();
    std::string cap;
    EXPECT_EQ(LoadJpegMemory(&fromMemory, jpeg.data(), static_cast<int>(jpeg.size()), nullptr, &cap), c.loads);
    EXPECT_EQ(LoadJpegFile(&fromFile, path.c_str()), c.loads);
    if (c.loads) {
      EXPECT_EQ(fromFile.Width(), c.width);
      EXPECT_EQ(cap, "");
    } else {
      EXPECT_EQ(fromMemory.Pixels(), pixels) << "judged by the header, nothing made";
      EXPECT_EQ(fromFile.Width(), 5);
      EXPECT_NE(cap.find(std::to_string(c.width) + " x " + std::to_string(c.height) + " pixels, over the "),
                std::string::npos)
          << cap;
    }
  }
}

// The game's own background made progressive as an editor does (libjpeg's ten scans, at an
// editor's usual quality and subsampling) shows as it is; streams of scans that repeat the costly
// last one are refused before they are decoded past the scan cap.
TEST(Jpeg, ProgressivePicturesLoadCostlyScansAreRefused) {
  ASSERT_TRUE(testsupport::GeneratedDataIn(testsupport::DataDir()));
  vortaline::SetDataDirectory(testsupport::DataDir());
  OClip background;
  const bool read = background.Load("clp/bg_c.clp");
  vortaline::SetDataDirectory(".");
  ASSERT_TRUE(read);
  const OBitmap* ours = background.frames.empty() ? background.sequences.at(0)->frames.at(0) : background.frames[0];
  ASSERT_EQ(ours->Width(), 800);
  ASSERT_EQ(ours->Height(), 600);
  const PixelFn game = [ours](int x, int y) { return static_cast<unsigned>(GetPixel(*ours, x, y)); };
  const PixelFn flat = [](int, int) { return 0x406080u; };
  const Bytes editor = Encode(800, 600, JCS_RGB, game, 90, 0, true, false);
  const Bytes atCap = Encode(800, 750, JCS_RGB, flat, 85, 0, true);
  const Bytes small = Encode(400, 400, JCS_RGB, flat, 85, 0, true, false);
  const Bytes tiny = Encode(16, 16, JCS_RGB, flat, 85, 0, true);
  const struct {
    const char* what;
    Bytes jpeg;
    const char* cap;  // the words of the cap that refuses it; null: it loads
  } cases[] = {
      {"the game's background, progressive", editor, nullptr},
      {"the game's background, baseline", Encode(800, 600, JCS_RGB, game, 90, 0, false, false), nullptr},
      // Two refinements of the whole brightness over again stay inside the cap; ten do not.
      {"at the pixel cap, two scans more", clipfile::RepeatLastScan(atCap, 12), nullptr},
      {"at the pixel cap, ten scans more", clipfile::RepeatLastScan(atCap, 20), "scans cost more than"},
      {"400 x 400 in 20,000 scans", clipfile::RepeatLastScan(small, 20000), "scans cost more than"},
      {"16 x 16 in 20,000 scans", clipfile::RepeatLastScan(tiny, 20000), "more than 100 scans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.jpeg.empty());
    OBitmap picture;
    std::string cap;
    EXPECT_EQ(LoadJpegMemory(&picture, c.jpeg.data(), static_cast<int>(c.jpeg.size()), nullptr, &cap), !c.cap);
    if (c.cap) {
      EXPECT_NE(cap.find(c.cap), std::string::npos) << cap;
      continue;
    }
    EXPECT_EQ(cap, "");
    if (&c.jpeg != &cases[0].jpeg && &c.jpeg != &cases[1].jpeg) continue;
    ASSERT_EQ(picture.Width(), 800);
    ASSERT_EQ(picture.Height(), 600);
    int far = 0;
    for (int y = 0; y < 600; y += 5)
      for (int x = 0; x < 800; x += 5) far += !Near(GetPixel(picture, x, y), GetPixel(*ours, x, y), 40);
    EXPECT_LT(far, 200) << "points far from the game's own picture";
  }
}

}  // namespace
