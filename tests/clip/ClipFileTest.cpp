// Clip files: what the writer stores the reader gets back, for every picture type and frame
// record; damaged or hand-made files are refused without reading or writing out of bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "clip/ClipFixtures.h"
#include "engine/bitmap/Jpeg.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/ClipFileWriter.h"
#include "engine/clip/OClip.h"
#include "engine/core/DataFiles.h"
#include "engine/core/Random.h"
#include "support/JpegStreams.h"

using fixtures::PixelAt;

namespace {

// Writes the bytes as given, with no check on whether the stream opened or the write succeeded, so
// the hand-made and damaged files reach the loader exactly as built.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Stores a 32-bit value little-endian at byte offset at; for example 1001 (0x3E9) becomes E9 03 00
// 00. The caller must keep at + 3 inside bytes, since the vector is indexed without a size check.
void PutInt(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

// Reads back what PutInt stores: four bytes, lowest first, reassembled as an unsigned value and
// cast to int32_t so that FF FF FF FF yields -1.
int32_t GetInt(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(bytes[at + i]) << (8 * i);
  return int32_t(v);
}

// Packs a top-down clipfile picture pixel as B | G << 8 | R << 16, the same 0xRRGGBB order PixelAt
// gives for a loaded frame, so the two compare directly. For example, FlatPicture with colour
// 0x3080C0 stores C0 80 30, and ColourOf returns 0x3080C0.
int ColourOf(const clipfile::Picture& picture, int x, int y) {
  const uint8_t* p = picture.bgr.data() + (y * picture.width + x) * 3;
  return p[0] | p[1] << 8 | p[2] << 16;
}

// True when each of the three 8-bit channels differs by at most tolerance; a single channel out of
// range fails the whole pixel, while bits above 24 are never compared.
bool Near(int a, int b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

// Builds one sequence holding one frame on picture 0, with offsets, action and parameters all set
// away from their defaults, so a round trip that dropped any field of the frame record would show
// up.
clipfile::File OneFrameFile(const clipfile::Picture& picture, int colourKey) {
  clipfile::File file;
  file.pictures.push_back(picture);
  clipfile::Frame frame;
  frame.offsetX = 3;
  frame.offsetY = -2;
  frame.colourKey = colourKey;
  frame.action = FrameStop;
  frame.param1 = 7;
  frame.param2 = 8;
  file.sequences.push_back({{frame}});
  return file;
}

// Every test reseeds the engine's random source with 1 and gets its own scratch folder, which is
// removed when the fixture is destroyed.
class ClipFileTest : public ::testing::Test {
 protected:
  void SetUp() override { vortaline::SRand(1); }
  // A failed write only marks the test as failed (EXPECT, not ASSERT), and the path is returned
  // either way, so the following Load then fails too.
  std::string Store(const clipfile::File& file, const char* name = "x.clp") {
    const std::string path = dir.File(name);
    EXPECT_TRUE(clipfile::Write(path, file));
    return path;
  }
  fixtures::TempDir dir;
};

// One picture type to round-trip: jpeg picks lossy comparison, and alpha says whether the loaded
// frame must carry an alpha map.
struct TypeCase {
  int type;
  bool jpeg;
  bool alpha;
};

class PictureTypeTest : public ClipFileTest, public ::testing::WithParamInterface<TypeCase> {};

// Raw pixels land row for row in bottom-up memory; JPEG ones come back close to what was stored;
// the alpha map is bottom-up with 255 after it.
TEST_P(PictureTypeTest, RoundTripsPixelsAlphaAndFrameRecord) {
  const TypeCase c = GetParam();
  const int w = 5, h = 3;
  // JPEG cases use one flat colour, because JPEG keeps that close to exact; raw cases use a
  // pattern where neighbouring pixels differ, so a flipped or shifted row would be caught.
  clipfile::Picture picture = c.jpeg ? fixtures::FlatPicture(w, h, c.type, 0x3080C0)
                                     : fixtures::PatternPicture(w, h, c.type, 9);
  // Raw types with alpha already get their map from PatternPicture; for the JPEG type with alpha
  // this replaces FlatPicture's ramp with i * 17, from 0 to 238 over the 15 pixels.
  if (c.alpha && c.jpeg)
    for (int i = 0; i < w * h; ++i) picture.alpha[i] = uint8_t(i * 17);
  OClip clip;
  ASSERT_TRUE(clip.Load(Store(OneFrameFile(picture, 0x00FF00)).c_str()));
  // A file with exactly one sequence loads as a plain clip of frames, so sequenceCount stays 0.
  ASSERT_EQ(clip.frameCount, 1);
  ASSERT_EQ(clip.sequenceCount, 0);
  const OBitmap* frame = clip.frames[0];
  // Layer 0 must be the frame itself, not a copy of it.
  EXPECT_EQ(clip.layers[0], frame);
  ASSERT_EQ(frame->Width(), w);
  ASSERT_EQ(frame->Height(), h);
  EXPECT_EQ(clip.width, w);
  EXPECT_EQ(clip.height, h);
  EXPECT_EQ(frame->offsetX, 3);
  EXPECT_EQ(frame->offsetY, -2);
  EXPECT_EQ(frame->colourKey, 0x00FF00);
  EXPECT_EQ(frame->action, FrameStop);
  EXPECT_EQ(frame->actionParam1, 7);
  EXPECT_EQ(frame->actionParam2, 8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (c.jpeg)
        EXPECT_TRUE(Near(PixelAt(frame, x, y), ColourOf(picture, x, y), 6)) << x << "," << y;
      else
        EXPECT_EQ(PixelAt(frame, x, y), ColourOf(picture, x, y)) << x << "," << y;
    }
  const unsigned char* alpha = frame->data->alpha;
  if (!c.alpha) {
    // Types without alpha must leave the pointer null rather than point to a map of 255s.
    EXPECT_EQ(alpha, nullptr);
    return;
  }
  ASSERT_NE(alpha, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) EXPECT_EQ(alpha[(h - 1 - y) * w + x], picture.alpha[y * w + x]);
  // After the w * h map come w + 1 bytes of 255, which are checked here (for 5 x 3, bytes 15 to
  // 20).
  for (int i = 0; i < w + 1; ++i) EXPECT_EQ(alpha[w * h + i], 255);
}

// Seven cases: types 0 and 1 are raw without alpha, 4, 5 and 6 are raw with alpha, 10 is JPEG
// without alpha and 26 is JPEG with alpha. Each test is named after its type number.
INSTANTIATE_TEST_SUITE_P(AllTypes, PictureTypeTest,
                         ::testing::Values(TypeCase{0, false, false}, TypeCase{1, false, false},
                                           TypeCase{4, false, true}, TypeCase{5, false, true},
                                           TypeCase{6, false, true}, TypeCase{10, true, false},
                                           TypeCase{26, true, true}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) {
                           return "Type" + std::to_string(info.param.type);
                         });

struct KeyCase {
  int stored;
  int expected;  // -100: the top-left pixel's colour
};

class ColourKeyTest : public ClipFileTest, public ::testing::WithParamInterface<KeyCase> {};

// The key stored in the frame record decides the frame's colourKey; the -100 sentinel in expected
// stands for the colour of the top-left pixel of picture 0.
TEST_P(ColourKeyTest, FrameRecordKeyIsResolved) {
  const KeyCase c = GetParam();
  const clipfile::Picture picture = fixtures::PatternPicture(4, 4, 0, 40);
  OClip clip;
  ASSERT_TRUE(clip.Load(Store(OneFrameFile(picture, c.stored)).c_str()));
  // The sentinel is resolved here, from the top-down picture, so top-left means row 0 of the
  // stored bytes.
  const int expected = c.expected == -100 ? ColourOf(picture, 0, 0) : c.expected;
  EXPECT_EQ(clip.frames[0]->colourKey, expected);
}

// -1, 0x1000000 and 0x7FFFFFFF all resolve to the top-left colour; -2, 0, 0xFFFFFF and 0x123456
// are kept as stored. Values fitting in 24 bits therefore pass through, -2 is passed as well, and
// the other values tried resolve.
INSTANTIATE_TEST_SUITE_P(Keys, ColourKeyTest,
                         ::testing::Values(KeyCase{-1, -100}, KeyCase{0x1000000, -100}, KeyCase{0x7FFFFFFF, -100},
                                           KeyCase{-2, -2}, KeyCase{0, 0}, KeyCase{0xFFFFFF, 0xFFFFFF},
                                           KeyCase{0x123456, 0x123456}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

// A file without sequences turns each picture into one frame, keyed by its own top-left colour and
// set to FrameAdvance. The clip width is the widest picture: the three pictures are 2, 3 and 4
// wide, so it is 4.
TEST_F(ClipFileTest, NoSequencesMakesEveryPictureAKeyedFrame) {
  clipfile::File file;
  for (int i = 0; i < 3; ++i) file.pictures.push_back(fixtures::PatternPicture(2 + i, 2, 0, i * 50));
  OClip clip;
  ASSERT_TRUE(clip.Load(Store(file).c_str()));
  ASSERT_EQ(clip.frameCount, 3);
  EXPECT_EQ(clip.width, 4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(clip.frames[i]->colourKey, ColourOf(file.pictures[i], 0, 0));
    EXPECT_EQ(clip.frames[i]->action, FrameAdvance);
  }
}

// Two sequences make a composite whose active sequence is 0 but whose layer 0 is the last
// sequence's first frame; frames naming one picture share its pixels; unused pictures go.
TEST_F(ClipFileTest, TwoSequencesMakeACompositeSharingPictures) {
  clipfile::File file;
  file.pictures = {fixtures::PatternPicture(3, 3, 0, 1), fixtures::PatternPicture(6, 2, 0, 2),
                   fixtures::PatternPicture(2, 2, 0, 3)};
  clipfile::Frame a, b, c;
  a.pictureIndex = 0;
  b.pictureIndex = 1;
  b.action = FrameJump;
  b.param1 = 0;
  b.param2 = 1;
  c.pictureIndex = 0;
  // Sequence 0 holds frames a and b (pictures 0 and 1), and sequence 1 holds frame c, which uses
  // picture 0 again. Picture 2 is named by no frame.
  file.sequences = {{{a, b}}, {{c}}};
  OClip clip;
  ASSERT_TRUE(clip.Load(Store(file).c_str()));
  ASSERT_EQ(clip.sequenceCount, 2);
  // A composite keeps no frames of its own; its frames live in its child sequences.
  EXPECT_TRUE(clip.frames.empty());
  EXPECT_EQ(clip.frameCount, 0);
  EXPECT_EQ(clip.sequenceIndex, 0);
  // The size spans the pictures the frames use: 6 wide from picture 1 (6 x 2) and 3 high from
  // picture 0 (3 x 3).
  EXPECT_EQ(clip.width, 6);
  EXPECT_EQ(clip.height, 3);
  OClip* first = clip.sequences[0];
  OClip* second = clip.sequences[1];
  EXPECT_EQ(first->parent, &clip);
  ASSERT_EQ(first->frameCount, 2);
  ASSERT_EQ(second->frameCount, 1);
  EXPECT_EQ(clip.layers[0], second->frames[0]);
  EXPECT_NE(first->frames[0], second->frames[0]);
  // Frames a and c are separate objects sharing one pixel store. The store's extraOwners counts
  // the second user, so it is 1 here.
  EXPECT_EQ(first->frames[0]->data, second->frames[0]->data);
  EXPECT_EQ(first->frames[0]->data->extraOwners, 1);
  EXPECT_EQ(first->frames[1]->action, FrameJump);
  EXPECT_EQ(first->frames[1]->actionParam2, 1);
  // After SetFrame(0, 1), the clip reports the one frame of the second sequence, and layer 0 is
  // still that sequence's first frame.
  clip.SetFrame(0, 1);
  EXPECT_EQ(clip.frameCount, 1);
  EXPECT_EQ(clip.layers[0], second->frames[0]);
}

TEST_F(ClipFileTest, AtlasPlacesPicturesSideBySide) {
  clipfile::File file;
  // The atlas word packs the section's width in the high 16 bits and its height in the low 16: 20
  // x 8 here. The pictures are 7 + 13 = 20 wide and at most 8 high, so they fill it side by side.
  file.atlas = (20u << 16) | 8u;
  file.pictures = {fixtures::PatternPicture(7, 8, 4, 1), fixtures::PatternPicture(13, 5, 0, 2)};
  clipfile::Frame a, b;
  b.pictureIndex = 1;
  file.sequences = {{{a, b}}};
  OClip clip;
  ASSERT_TRUE(clip.Load(Store(file).c_str()));
  ASSERT_EQ(clip.frameCount, 2);
  EXPECT_NE(clip.atlas, nullptr);
  // Both frames draw from one shared bitmap. Picture 1 starts at column 7, just right of picture
  // 0's 7 columns.
  EXPECT_EQ(clip.frames[0]->data->dib, clip.frames[1]->data->dib);
  EXPECT_EQ(clip.frames[1]->data->dibX, 7);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(PixelAt(clip.frames[1], x, y), ColourOf(file.pictures[1], x, y));
  // Picture 0 is of type 4 and carries alpha, yet its colour pixels must come back unchanged next
  // to the raw picture.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelAt(clip.frames[0], x, y), ColourOf(file.pictures[0], x, y));
}

TEST_F(ClipFileTest, ThousandPicturesAreAcceptedAndNegativeCountReadsNone) {
  clipfile::File file;
  for (int i = 0; i < 1000; ++i) file.pictures.push_back(fixtures::PatternPicture(1, 1, 0, i));
  OClip clip;
  // 1000 one-pixel pictures sit exactly at the picture cap and must load.
  ASSERT_TRUE(clip.Load(Store(file).c_str()));
  EXPECT_EQ(clip.frameCount, 1000);

  std::vector<uint8_t> bytes = clipfile::Encode(clipfile::File{});
  // Offset 12 holds the picture count. In an empty file, a count of -1 is taken as no pictures:
  // the load succeeds with zero frames.
  PutInt(bytes, 12, -1);
  WriteBytes(dir.File("neg.clp"), bytes);
  OClip empty;
  EXPECT_TRUE(empty.Load(dir.File("neg.clp").c_str()));
  EXPECT_EQ(empty.frameCount, 0);
}

// Every copy of a clip (one per ball) has its own object for each sequence and frame, so their
// counts are capped like the pictures': 64 sequences and 1000 frames a file.
struct CountCase {
  const char* name;
  int sequences;
  int framesPerSequence;
  bool loads;
};

class SequenceCountTest : public ClipFileTest, public ::testing::WithParamInterface<CountCase> {};

// When the file loads, a single sequence is flattened into plain frames, so sequenceCount is the
// count only above 1. When it is refused, the clip must not have created more than 64 sequence
// objects first.
TEST_P(SequenceCountTest, IsCappedLikeThePictures) {
  const CountCase& c = GetParam();
  clipfile::File file;
  file.pictures.push_back(fixtures::PatternPicture(2, 2, 0, 1));
  file.sequences.resize(size_t(c.sequences));
  for (auto& sequence : file.sequences) sequence.frames.resize(size_t(c.framesPerSequence));
  OClip clip;
  EXPECT_EQ(clip.Load(Store(file).c_str()), c.loads);
  if (c.loads) {
    EXPECT_EQ(clip.sequenceCount, c.sequences > 1 ? c.sequences : 0);
  } else {
    EXPECT_LE(clip.sequences.size(), 64u);
  }
}

// The frame cap counts frames over all sequences: 10 x 100 = 1000 loads, 10 x 101 = 1010 is
// refused, and so is 1001 in one sequence. 10000 empty sequences are refused by the sequence cap
// even though they hold no frames.
INSTANTIATE_TEST_SUITE_P(
    Counts, SequenceCountTest,
    ::testing::Values(CountCase{"SixtyFourSequences", 64, 1, true}, CountCase{"SixtyFiveSequences", 65, 1, false},
                      CountCase{"TenThousandEmptySequences", 10000, 0, false},
                      CountCase{"AThousandFrames", 10, 100, true}, CountCase{"AThousandAndTenFrames", 10, 101, false},
                      CountCase{"OneSequenceOfTooManyFrames", 1, 1001, false}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// The writer checks sizes: an alpha map one byte short, a bgr buffer one byte long, and 1001
// pictures each make Encode return an empty vector. Write reports false for such a file instead of
// writing it.
TEST_F(ClipFileTest, WriterRefusesInconsistentPictures) {
  clipfile::File file;
  file.pictures.push_back(fixtures::PatternPicture(3, 3, 4, 1));
  file.pictures[0].alpha.pop_back();
  EXPECT_TRUE(clipfile::Encode(file).empty());
  file.pictures[0] = fixtures::PatternPicture(3, 3, 0, 1);
  file.pictures[0].bgr.push_back(0);
  EXPECT_TRUE(clipfile::Encode(file).empty());
  EXPECT_FALSE(clipfile::Write(dir.File("bad.clp"), file));
  file.pictures.assign(1001, fixtures::PatternPicture(1, 1, 0, 1));
  EXPECT_TRUE(clipfile::Encode(file).empty());
}

// One damaged file per row, each made from a sound one; every load fails cleanly.
struct Damage {
  // Test name; also the name of the generated test.
  const char* name;
  // Edits a sound encoding in place, or replaces it outright.
  void (*apply)(std::vector<uint8_t>& bytes);
};

// The sound file: one raw 4 x 3 picture with alpha (at 28), one JPEG 4 x 4 (after it), one
// sequence of two frames.
clipfile::File DamageBase() {
  clipfile::File file;
  file.pictures = {fixtures::PatternPicture(4, 3, 4, 1), fixtures::FlatPicture(4, 4, 10, 0x808080)};
  clipfile::Frame a, b;
  b.pictureIndex = 1;
  file.sequences = {{{a, b}}};
  return file;
}

// Offset of picture 0's record, past the file header; 20 holds the atlas word and 16 the sequence
// count.
constexpr size_t kPicture0 = 28;
// Picture 0's record is a 12-byte header, 4 x 3 x 3 = 36 bytes of BGR and 4 x 3 = 12 bytes of
// alpha, so picture 1 starts at 28 + 60 = 88.
constexpr size_t kPicture1 = kPicture0 + 12 + 4 * 3 * 3 + 4 * 3;
// The two frame records, 28 bytes each, end the file; the first one starts 56 bytes before the
// end, and its picture index sits 8 bytes in.
size_t FirstRecord(const std::vector<uint8_t>& bytes) { return bytes.size() - 2 * 28; }

// Builds a one-frame file whose JPEG decodes to w x h while the picture header, and the alpha map
// sized from it, tell headerW x headerH.
std::vector<uint8_t> JpegPictureBytes(int w, int h, int headerW, int headerH, int type) {
  clipfile::File file;
  clipfile::Picture picture = fixtures::FlatPicture(w, h, type, 0x404040);
  picture.jpegData = clipfile::EncodeJpeg(w, h, picture.bgr, 90);
  picture.width = headerW;
  picture.height = headerH;
  picture.alpha.assign(size_t(headerW * headerH), 0);
  file.pictures = {picture};
  file.sequences = {{{clipfile::Frame{}}}};
  return clipfile::Encode(file);
}

// In picture 1's JPEG record, the value at offset 12 is the plain length and the one at 16 is the
// stored length; the stored bytes begin at 20. HugePictureCount asks for 1000 pictures, which is
// within the cap, from a file that holds only two.
const Damage kDamages[] = {
    {"ShortHeader", [](std::vector<uint8_t>& b) { b.resize(20); }},
    {"WrongSignature", [](std::vector<uint8_t>& b) { b[0] = 'K'; }},
    {"TooManyPictures", [](std::vector<uint8_t>& b) { PutInt(b, 12, 1001); }},
    {"HugePictureCount", [](std::vector<uint8_t>& b) { PutInt(b, 12, 1000); }},
    {"TruncatedPixels", [](std::vector<uint8_t>& b) { b.resize(kPicture0 + 12 + 10); }},
    {"TruncatedAlpha", [](std::vector<uint8_t>& b) { b.resize(kPicture1 - 3); }},
    {"TruncatedFrameRecord", [](std::vector<uint8_t>& b) { b.resize(b.size() - 5); }},
    {"MissingSequence", [](std::vector<uint8_t>& b) { PutInt(b, 16, 2); }},
    {"PictureIndexIsCount", [](std::vector<uint8_t>& b) { PutInt(b, FirstRecord(b) + 8, 2); }},
    {"PictureIndexNegative", [](std::vector<uint8_t>& b) { PutInt(b, FirstRecord(b) + 8, -1); }},
    {"ZeroWidth", [](std::vector<uint8_t>& b) { PutInt(b, kPicture0, 0); }},
    {"NegativeWidth", [](std::vector<uint8_t>& b) { PutInt(b, kPicture0, -1); }},
    {"NegativeHeight", [](std::vector<uint8_t>& b) { PutInt(b, kPicture0 + 4, -5); }},
    {"HugeSize", [](std::vector<uint8_t>& b) {
       // Both sides at 0x7FFFFFFF: their product does not fit in 32 bits, and the test expects a
       // refusal rather than a buffer sized from that product.
       PutInt(b, kPicture0, 0x7FFFFFFF);
       PutInt(b, kPicture0 + 4, 0x7FFFFFFF);
     }},
    {"WidthPastFile", [](std::vector<uint8_t>& b) { PutInt(b, kPicture0, 4000); }},
    {"JpegLengthMismatch", [](std::vector<uint8_t>& b) { PutInt(b, kPicture1 + 12, GetInt(b, kPicture1 + 12) + 1); }},
    {"JpegNegativePlainLength", [](std::vector<uint8_t>& b) { PutInt(b, kPicture1 + 12, -8); }},
    {"JpegOversizedPlainLength", [](std::vector<uint8_t>& b) { PutInt(b, kPicture1 + 12, 0x7FFFFFF0); }},
    {"JpegNegativeStoredLength", [](std::vector<uint8_t>& b) { PutInt(b, kPicture1 + 16, -16); }},
    {"JpegStoredLengthPastFile", [](std::vector<uint8_t>& b) { PutInt(b, kPicture1 + 16, 1 << 30); }},
    {"JpegShortStoredLength", [](std::vector<uint8_t>& b) { PutInt(b, kPicture1 + 16, 7); }},
    {"JpegLastBlockDamaged", [](std::vector<uint8_t>& b) { b[kPicture1 + 20 + GetInt(b, kPicture1 + 16) - 1] ^= 0x5A; }},
    {"AtlasTooNarrow", [](std::vector<uint8_t>& b) { PutInt(b, 20, int32_t((6u << 16) | 4u)); }},
    {"AtlasTooLow", [](std::vector<uint8_t>& b) { PutInt(b, 20, int32_t((100u << 16) | 2u)); }},
    {"AtlasHuge", [](std::vector<uint8_t>& b) { PutInt(b, 20, int32_t(0xFFFFFFFFu)); }},
    {"JpegAlphaOfAnotherSize", [](std::vector<uint8_t>& b) { b = JpegPictureBytes(6, 6, 4, 4, 26); }},
    // Larger than any clip file could need, though whole: refused before it is read.
    {"LargerThanAnyClipFile", [](std::vector<uint8_t>& b) { b.resize((size_t(16) << 20) + 1, 0); }},
    {"JpegNotAJpeg", [](std::vector<uint8_t>& b) {
       // Type 10 with 64 bytes of 0xAB as its JPEG stream and no sequences. The stream cannot
       // decode, so the load must fail on it.
       clipfile::File file;
       clipfile::Picture picture = fixtures::FlatPicture(4, 4, 10, 0);
       picture.jpegData.assign(64, 0xAB);
       file.pictures = {picture};
       b = clipfile::Encode(file);
     }},
};

class DamagedFileTest : public ClipFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsRefused) {
  // Every damage starts from the same encoding; an empty result would make every case meaningless,
  // so this aborts the test.
  std::vector<uint8_t> bytes = clipfile::Encode(DamageBase());
  ASSERT_FALSE(bytes.empty());
  {
    // Control load: the undamaged bytes must load. A refusal below is then due to the damage
    // alone.
    OClip sound;
    WriteBytes(dir.File("sound.clp"), bytes);
    ASSERT_TRUE(sound.Load(dir.File("sound.clp").c_str()));
  }
  GetParam().apply(bytes);
  WriteBytes(dir.File("damaged.clp"), bytes);
  OClip clip;
  EXPECT_FALSE(clip.Load(dir.File("damaged.clp").c_str()));
  // What the clip keeps stays consistent enough to draw and to delete.
  EXPECT_EQ(clip.frameCount, int(clip.frames.size()));
  // Selecting a frame and advancing time on the refused clip must not touch freed or missing
  // frames.
  clip.SetFrame(0, 0);
  clip.Update(100);
}

INSTANTIATE_TEST_SUITE_P(Table, DamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Damage at random places: whatever the load answers, it stays inside its buffers (the test
// earns its keep under the sanitizers).
TEST_F(ClipFileTest, RandomDamageNeverReadsOrWritesOutOfBounds) {
  // Adds a 3 x 2 JPEG picture with alpha and a second sequence of two frames on it, so the random
  // damage also hits the composite path and JPEG alpha.
  clipfile::File base = DamageBase();
  base.pictures.push_back(fixtures::FlatPicture(3, 2, 26, 0x204060));
  clipfile::Frame c;
  c.pictureIndex = 2;
  base.sequences.push_back({{c, c}});
  const std::vector<uint8_t> sound = clipfile::Encode(base);
  // A fixed seed makes the 600 rounds repeat exactly, so a sanitizer report can be reproduced.
  vortaline::SRand(7);
  for (int round = 0; round < 600; ++round) {
    std::vector<uint8_t> bytes = sound;
    const int edits = 1 + vortaline::Rand() % 3;
    for (int e = 0; e < edits; ++e) {
      // Picks an offset that is a multiple of 4 and at most size / 4 * 4 - 4, so a 4-byte PutInt
      // there stays inside the buffer. Two Rand values are combined so the offset can go past a
      // single call's range.
      const size_t at = (size_t(vortaline::Rand()) * 32768u + size_t(vortaline::Rand())) % (bytes.size() / 4) * 4;
      // Four kinds of edit: XOR one byte with a nonzero value, write a small negative int (-1 to
      // -4), write a large random 32-bit value, or cut the file off at the offset.
      switch (vortaline::Rand() % 4) {
        case 0: bytes[at] ^= uint8_t(1 + vortaline::Rand() % 255); break;
        case 1: PutInt(bytes, at, -1 - vortaline::Rand() % 4); break;
        case 2: PutInt(bytes, at, int32_t(uint32_t(vortaline::Rand()) << 17 | uint32_t(vortaline::Rand()))); break;
        default: bytes.resize(at); break;
      }
      // The offset formula divides by size / 4, so editing stops once fewer than four bytes
      // remain; for example, a cut at offset 0 leaves nothing to edit.
      if (bytes.size() < 4) break;
    }
    WriteBytes(dir.File("r.clp"), bytes);
    OClip clip;
    // Load's result is not checked: passing or failing is fine here, and only memory errors count.
    clip.Load(dir.File("r.clp").c_str());
    // Drawing and advancing a clip in whatever state the load left must stay in bounds too.
    clip.SetFrame(0, 1);
    clip.Update(100);
  }
}

// A picture holds at most the pixels of the largest size, and one file those of four such
// pictures, counted as the pictures come out: a small JPEG stream that decodes to that size
// counts at that size.
TEST_F(ClipFileTest, PicturesPastThePictureOrTheFileCapAreRefused) {
  // The static_asserts tie the sizes below to the cap constants, so changing a cap breaks the
  // build here instead of silently moving the cases away from the edge.
  static_assert(800 * 750 == kMaxFilePicturePixels, "the pictures below stand at the cap");
  static_assert(4 * kMaxFilePicturePixels == kMaxClipFilePixels, "and four of them at the file's");
  // A JPEG of exactly 800 x 750 whose header claims 16 x 16: its real size is known only as it
  // decodes. bgr is cleared so the file carries only the JPEG stream.
  clipfile::Picture large = fixtures::FlatPicture(800, 750, 10, 0x303030);
  large.jpegData = clipfile::EncodeJpeg(800, 750, large.bgr, 50);
  large.width = large.height = 16;
  large.bgr.clear();
  clipfile::Picture intro = fixtures::FlatPicture(400, 400, 10, 0x203040);
  intro.jpegData = clipfile::EncodeJpeg(400, 400, intro.bgr, 50);
  intro.bgr.clear();
  clipfile::Picture headed = large;  // the same, its header telling its size
  headed.width = 800;
  headed.height = 750;
  // One row past the per-picture cap, with the header telling the true size 800 x 751.
  clipfile::Picture past = fixtures::FlatPicture(800, 751, 10, 0x303030);
  past.jpegData = clipfile::EncodeJpeg(800, 751, past.bgr, 50);
  past.bgr.clear();
  // The same oversized stream, but with a 16 x 16 header, so it can only be caught as it decodes.
  clipfile::Picture pastUnheaded = past;
  pastUnheaded.width = pastUnheaded.height = 16;
  // A raw 1 x 1 picture, used to push a total one pixel over a cap.
  const clipfile::Picture dot = fixtures::FlatPicture(1, 1, 0, 0x101010);
  const struct {
    const char* what;
    std::vector<clipfile::Picture> pictures;
    bool loads;
  } cases[] = {
      {"one at the cap", {large}, true},
      {"one row past it, by its header", {past}, false},
      {"one row past it, as it comes out", {pastUnheaded}, false},
      {"a 4-frame 400 x 400 intro", {intro, intro, intro, intro}, true},
      {"four at the cap", {large, large, large, large}, true},
      {"four at the cap and one pixel", {large, large, large, large, dot}, false},
      // Counted by the headers too, before anything is decoded.
      {"one pixel and four at the cap", {dot, headed, headed, headed, headed}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clipfile::File file;
    file.pictures = c.pictures;
    // The files have no sequences, so each picture becomes one frame and frameCount equals the
    // number of pictures.
    WriteBytes(dir.File("caps.clp"), clipfile::Encode(file));
    OClip clip;
    ASSERT_EQ(clip.Load(dir.File("caps.clp").c_str()), c.loads);
    if (c.loads) {
      ASSERT_EQ(clip.frameCount, int(c.pictures.size()));
      // The last frame's width shows the decoded size won over the 16 x 16 header: 400 for the
      // intro, and 800 for every other case that loads.
      EXPECT_EQ(clip.frames.back()->Width(), c.pictures.size() == 4 && c.pictures[0].height == 400 ? 400 : 800);
    }
  }
}

// A picture whose header tells width x height and whose bytes are the JPEG given.
clipfile::Picture JpegPicture(int width, int height, const std::vector<uint8_t>& jpeg) {
  // No BGR and no alpha: only the header size and the JPEG bytes are stored.
  clipfile::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.type = clipfile::kJpeg;
  picture.jpegData = jpeg;
  return picture;
}

// A file of just these pictures, with no sequences; an atlas of 0 leaves out the shared section.
std::vector<uint8_t> ClipOf(const std::vector<clipfile::Picture>& pictures, uint32_t atlas = 0) {
  clipfile::File file;
  file.pictures = pictures;
  file.atlas = atlas;
  return clipfile::Encode(file);
}

// A clip of count sequences of framesEach frames of one small picture.
std::vector<uint8_t> SequencesClip(int count, int framesEach) {
  clipfile::File file;
  file.pictures.push_back(fixtures::PatternPicture(2, 2, 0, 1));
  file.sequences.resize(size_t(count));
  for (auto& sequence : file.sequences) sequence.frames.resize(size_t(framesEach));
  return clipfile::Encode(file);
}

// Each cap of the clip reader holds at its value and refuses one step past it, naming the file
// on stderr with the cap: the file's bytes, the counts, the section, a picture's side and pixels
// by its header and as its JPEG comes out, the file's pixels both ways, and the JPEG caps of its
// pictures, among them the one scan budget that all of them share.
TEST_F(ClipFileTest, EachCapHoldsAtItsValueAndRefusesOneStepPastWithItsLine) {
  // The static_asserts pin the cases to the caps: four 600 x 1000 pictures reach the file's pixel
  // cap, and their baseline scans reach the scan budget.
  static_assert(4 * 600 * 1000 == kMaxClipFilePixels, "four pictures of 600 x 1000 fill a clip file");
  static_assert(4 * 3 * 75 * 125 * 72 == kMaxJpegScanCost, "and their baseline scans the scan budget");
  using Bytes = std::vector<uint8_t>;
  const Bytes full = jpegstreams::Encode(600, 1000, false, false);  // one pass over three planes
  // Streams of exactly 800 x 750 and one row past it, used below with headers that tell the truth
  // or 16 x 16.
  const Bytes large = clipfile::EncodeJpeg(800, 750, Bytes(800 * 750 * 3, 0x30), 50);
  const Bytes past = clipfile::EncodeJpeg(800, 751, Bytes(800 * 751 * 3, 0x30), 50);
  const clipfile::Picture dot = fixtures::FlatPicture(1, 1, 0, 0x101010);
  const clipfile::Picture headed = JpegPicture(800, 750, large), unheaded = JpegPicture(16, 16, large);
  // Two grey pictures of 600 x 1000, whose scans cost 84375 each: 96 of them the budget.
  const Bytes half = jpegstreams::GreyScans(600, 1000, 48);
  // Picture 1 always has 48 scans and picture 2 has the given number, so 47, 48 and 49 give totals
  // of 95, 96 and 97 scans.
  auto halves = [&](int scans) {
    return ClipOf({JpegPicture(600, 1000, half), JpegPicture(600, 1000, jpegstreams::GreyScans(600, 1000, scans))});
  };
  // The 1001 case reuses the 1000-picture bytes and only rewrites the count at offset 12, so it is
  // refused on the count before any picture is read.
  Bytes thousand = ClipOf(std::vector<clipfile::Picture>(1000, dot));
  Bytes thousandAndOne = thousand;
  PutInt(thousandAndOne, 12, 1001);
  // One-dot file padded with zeros to exactly 16 MiB: trailing bytes are tolerated up to the size
  // cap, and pastBytes is one byte past it.
  Bytes mostBytes = ClipOf({dot});
  mostBytes.resize(size_t(16) << 20, 0);
  Bytes pastBytes = mostBytes;
  pastBytes.push_back(0);
  const struct {
    const char* what;
    Bytes file;
    const char* cap;  // the words of the cap that refuses it; null: it loads
  } cases[] = {
      {"16 MiB", mostBytes, nullptr},
      {"a byte more", pastBytes, "over 16 MiB, the most a clip file may be"},
      {"1000 pictures", thousand, nullptr},
      {"1001 pictures", thousandAndOne, "1001 pictures, over the 1000 a clip file may hold"},
      {"64 sequences", SequencesClip(64, 1), nullptr},
      {"65 sequences", SequencesClip(65, 1), "65 sequences, over the 64 a clip file may hold"},
      {"1000 frames", SequencesClip(8, 125), nullptr},
      {"1001 frames", SequencesClip(7, 143), "over 1000 frames, the most a clip file may hold"},
      {"a section of 2400000 pixels", ClipOf({dot}, 3200u << 16 | 750u), nullptr},
      {"a section of 2400002 pixels", ClipOf({dot}, 43u << 16 | 55814u),
       "a section for its pictures of 43 x 55814 pixels, over the 2400000 a clip file may hold"},
      {"8192 a side", ClipOf({fixtures::FlatPicture(8192, 1, 0, 0x101010)}), nullptr},
      {"8193 a side", ClipOf({fixtures::FlatPicture(1, 8193, 0, 0x101010)}),
       "a picture of 1 x 8193 pixels, over the 8192 a side may have"},
      {"600000 pixels by its header", ClipOf({headed}), nullptr},
      {"800 x 751 by its header", ClipOf({JpegPicture(800, 751, large)}),
       "a picture of 800 x 751 pixels, over the 600000 a picture may have"},
      {"600000 pixels as it comes out", ClipOf({unheaded}), nullptr},
      {"800 x 751 as it comes out", ClipOf({JpegPicture(16, 16, past)}),
       "a JPEG picture of 800 x 751 pixels, over the 600000 a picture may have"},
      {"2400000 pixels by the headers", ClipOf({headed, headed, headed, headed}), nullptr},
      {"2400001 by the headers", ClipOf({headed, headed, headed, headed, dot}),
       "pictures of 2400001 pixels by picture 5, over the 2400000 a clip file may hold in all"},
      {"2400001 as they come out", ClipOf({dot, unheaded, unheaded, unheaded, unheaded}),
       "pictures of 2400001 pixels by picture 5, over the 2400000 a clip file may hold in all"},
      {"100 scans", ClipOf({JpegPicture(16, 16, jpegstreams::GreyScans(16, 16, 100))}), nullptr},
      {"101 scans", ClipOf({JpegPicture(16, 16, jpegstreams::GreyScans(16, 16, 101))}),
       "a JPEG picture of more than 100 scans"},
      {"arithmetic coding", ClipOf({JpegPicture(16, 16, jpegstreams::GreyScans(16, 16, 2, true))}),
       "a JPEG picture in arithmetic coding; only Huffman-coded ones are read"},
      {"scans of 95 x 84375 in all", halves(47), nullptr},
      {"scans of 96 x 84375 in all", halves(48), nullptr},
      {"scans of 97 x 84375 in all", halves(49),
       "JPEG pictures whose scans cost more than 8100000 coefficients by picture 2, the most a clip file's may "
       "cost in all"},
      {"four baseline pictures at both caps",
       ClipOf({JpegPicture(600, 1000, full), JpegPicture(600, 1000, full), JpegPicture(600, 1000, full),
               JpegPicture(600, 1000, full)}),
       nullptr},
  };
  vortaline::ForgetRefusedFiles();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.file.empty());
    // Each case gets its own file name, and that path appears in the expected message.
    const std::string path = dir.File("cap" + std::to_string(n++) + ".clp");
    WriteBytes(path, c.file);
    OClip clip;
    ::testing::internal::CaptureStderr();
    const bool loaded = clip.Load(path.c_str());
    // Stderr is captured around Load alone, so only the loader's output is compared.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, !c.cap);
    // A refusal must print exactly one line: the prefix, the path, the cap's words and a newline.
    // A file that loads must print nothing at all.
    EXPECT_EQ(said, c.cap ? "Vortaline: the data file " + path + " is refused at a cap: " + c.cap + "\n" : "");
  }
}

TEST_F(ClipFileTest, JpegOfAnotherSizeTakesItsOwnSize) {
  // Header says 4 x 4, the JPEG decodes to 6 x 5: the frame takes the decoded size.
  WriteBytes(dir.File("j.clp"), JpegPictureBytes(6, 5, 4, 4, 10));
  OClip clip;
  ASSERT_TRUE(clip.Load(dir.File("j.clp").c_str()));
  ASSERT_EQ(clip.frameCount, 1);
  EXPECT_EQ(clip.frames[0]->Width(), 6);
  EXPECT_EQ(clip.frames[0]->Height(), 5);
}

// A JPEG that leaves the shared section for pixels of its own leaves the section to the others.
TEST_F(ClipFileTest, JpegOfAnotherSizeInsideAnAtlas) {
  clipfile::File file;
  // A 16 x 8 section. By their headers the pictures are 4 + 5 + 4 = 13 wide, so they fit; the
  // JPEGs, which decode to 6 x 5, take pixels of their own.
  file.atlas = (16u << 16) | 8u;
  clipfile::Picture jpeg = fixtures::FlatPicture(6, 5, 10, 0x404040);
  jpeg.jpegData = clipfile::EncodeJpeg(6, 5, jpeg.bgr, 90);
  jpeg.width = 4;
  jpeg.height = 4;
  file.pictures = {jpeg, fixtures::PatternPicture(5, 5, 0, 3), jpeg};
  clipfile::Frame a, b;
  b.pictureIndex = 1;
  file.sequences = {{{a, b}}};
  OClip clip;
  ASSERT_TRUE(clip.Load(Store(file).c_str()));
  ASSERT_EQ(clip.frameCount, 2);
  EXPECT_EQ(clip.frames[0]->Width(), 6);
  EXPECT_EQ(clip.frames[1]->data->dib, clip.atlas);
  // Pixel (4, 4) is the bottom-right corner of the 5 x 5 raw picture, so a wrong placement in the
  // section would show here.
  EXPECT_EQ(PixelAt(clip.frames[1], 4, 4), ColourOf(file.pictures[1], 4, 4));
}

// Two 8 x 4 pictures fill a 16 x 4 section exactly; one column or one row less and Encode refuses
// the file.
TEST_F(ClipFileTest, WriterRefusesPicturesThatMissTheAtlas) {
  clipfile::File file;
  file.pictures = {fixtures::PatternPicture(8, 4, 0, 1), fixtures::PatternPicture(8, 4, 0, 2)};
  file.atlas = (16u << 16) | 4u;
  EXPECT_FALSE(clipfile::Encode(file).empty());
  file.atlas = (15u << 16) | 4u;
  EXPECT_TRUE(clipfile::Encode(file).empty());
  file.atlas = (16u << 16) | 3u;
  EXPECT_TRUE(clipfile::Encode(file).empty());
}

TEST_F(ClipFileTest, MissingFileAndNullNameFail) {
  OClip clip;
  EXPECT_FALSE(clip.Load(dir.File("none.clp").c_str()));
  // A null name must fail without a crash, and a failed load keeps exactly one layer.
  EXPECT_FALSE(clip.Load(nullptr));
  EXPECT_EQ(clip.layers.size(), 1u);
}

// The file is stored in lower case under "clp/"; it is loaded by a backslash path in mixed case,
// relative to the data directory set just before.
TEST_F(ClipFileTest, LoadsThroughTheDataFolderWithWindowsNames) {
  std::filesystem::create_directories(dir.File("clp"));
  clipfile::File file = OneFrameFile(fixtures::PatternPicture(2, 2, 0, 5), -2);
  ASSERT_TRUE(clipfile::Write(dir.File("clp/but_mail.clp"), file));
  vortaline::SetDataDirectory(dir.path);
  OClip clip;
  EXPECT_TRUE(clip.Load("clp\\but_Mail.clp"));
  EXPECT_EQ(clip.frameCount, 1);
}

}  // namespace
