// Loads every generated data file through the program's own loaders and checks it against what
// the game needs: the clip manifest's rows, the settings of all kinds and levels, the help
// text's tags and the sounds' format and length.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClip.h"
#include "engine/config/OConfig.h"
#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "support/TestData.h"
#include "tools/assetgen/IntroLayout.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Sounds.h"

namespace {

using assetgen::ManifestRow;

using testsupport::DataDir;

bool ExistsExactly(const std::string& relative) {
  struct stat info;
  return ::stat((DataDir() + "/" + relative).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<ManifestRow> Manifest() {
  std::vector<ManifestRow> rows;
  std::string error;
  EXPECT_TRUE(assetgen::LoadManifest(VORTALINE_ASSETS_DIR "/clips.tsv", rows, error)) << error;
  return rows;
}

class GeneratedData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::GeneratedDataIn(DataDir()));
    vortaline::SetDataDirectory(DataDir());
  }
};

// The pictures of a loaded clip by sequence (a leaf counts as one sequence).
std::vector<std::vector<OBitmap*>> Sequences(const OClip& clip) {
  std::vector<std::vector<OBitmap*>> out;
  if (clip.sequences.empty()) out.push_back(clip.frames);
  for (const OClip* sequence : clip.sequences) out.push_back(sequence->frames);
  return out;
}

int PixelAt(const OBitmap* picture, int x, int y) {
  const unsigned char* p = picture->Pixels() + size_t(picture->Height() - 1 - y) * picture->Stride() + x * 3;
  return p[2] << 16 | p[1] << 8 | p[0];
}

int AlphaAt(const OBitmap* picture, int x, int y) {
  return picture->data->alpha[size_t(picture->Height() - 1 - y) * picture->Width() + x];
}

// ---------------------------------------------------------------------------------------------
// Clip files

TEST_F(GeneratedData, ManifestNamesEveryClipFileOnceAndUsesEveryPictureType) {
  const std::vector<ManifestRow> rows = Manifest();
  EXPECT_EQ(rows.size(), 92u);
  std::set<std::string> names;
  std::set<int> types;
  for (const ManifestRow& row : rows) {
    EXPECT_TRUE(names.insert(row.file).second) << row.file << " twice";
    types.insert(row.type);
  }
  EXPECT_EQ(types, (std::set<int>{0, 4, 10, 26}));
  // The one capital letter among the names.
  EXPECT_TRUE(names.count("clp/but_Mail.clp"));
}

TEST_F(GeneratedData, EveryClipFileLoadsAndMatchesItsManifestRow) {
  for (const ManifestRow& row : Manifest()) {
    SCOPED_TRACE(row.file);
    // The exact, case-sensitive name: the loader's case fallback must not be what finds it.
    EXPECT_TRUE(ExistsExactly(row.file));
    OClip clip;
    ASSERT_TRUE(clip.Load(row.file.c_str()));
    EXPECT_EQ(clip.width, row.width);
    EXPECT_EQ(clip.height, row.height);
    const auto sequences = Sequences(clip);
    ASSERT_EQ(sequences.size(), row.frames.size());
    // Single-look clips must be leaves: a composite shows its last sequence until told otherwise.
    if (row.frames.size() == 1) {
      EXPECT_TRUE(clip.sequences.empty());
    }
    const bool alphaType = row.type == 4 || row.type == 26;
    for (size_t s = 0; s < sequences.size(); ++s) {
      ASSERT_EQ(int(sequences[s].size()), row.frames[s]) << "sequence " << s;
      for (const OBitmap* frame : sequences[s]) {
        EXPECT_EQ(frame->colourKey, row.colourKey);
        EXPECT_EQ(frame->data->alpha != nullptr, alphaType);
        EXPECT_NE(frame->action, 2) << "a finish action deletes board clips under the game";
        if (row.zeroOffsets) {
          EXPECT_EQ(frame->offsetX, 0);
          EXPECT_EQ(frame->offsetY, 0);
        }
      }
      const OBitmap* last = sequences[s].back();
      EXPECT_EQ(last->action, row.lastAction);
      EXPECT_EQ(last->actionParam1, row.lastParam1);
      EXPECT_EQ(last->actionParam2, row.lastParam2);
    }
  }
}

TEST_F(GeneratedData, DigitsRollInAndStopOnTheirDigit) {
  for (int d = 0; d < 10; ++d) {
    const std::string name = "clp/num" + std::to_string(d) + ".clp";
    SCOPED_TRACE(name);
    OClip clip;
    ASSERT_TRUE(clip.Load(name.c_str()));
    ASSERT_TRUE(clip.sequences.empty());
    // The shuffle draws from every frame but the last, so there must be at least two.
    ASSERT_GE(clip.frameCount, 2);
    EXPECT_EQ(clip.frames.back()->action, 1);
    EXPECT_EQ(clip.width, 26);
    EXPECT_EQ(clip.height, 24);
  }
}

TEST_F(GeneratedData, PortalsLoopTheirLitFramesFromFrameFive) {
  for (int k = 0; k < 6; ++k) {
    const std::string name = "clp/portal" + std::to_string(k) + ".clp";
    SCOPED_TRACE(name);
    OClip clip;
    ASSERT_TRUE(clip.Load(name.c_str()));
    ASSERT_GE(clip.frameCount, 6);
    for (int f = 0; f + 1 < clip.frameCount; ++f) EXPECT_EQ(clip.frames[f]->action, 0);
    EXPECT_EQ(clip.frames.back()->action, 3);
    EXPECT_EQ(clip.frames.back()->actionParam1, 5);
    EXPECT_EQ(clip.frames.back()->actionParam2, -1);
  }
}

TEST_F(GeneratedData, DarkPortalsShowTheSwirlOfTheLitOnes) {
  // The dark frame is the lit frame 5 asleep: inside the disc its light and shade follow the same
  // arms (the swirl stands at the same turn), not a plain blurred oval.
  for (int k = 0; k < 6; ++k) {
    const std::string name = "clp/portal" + std::to_string(k) + ".clp";
    SCOPED_TRACE(name);
    OClip clip;
    ASSERT_TRUE(clip.Load(name.c_str()));
    ASSERT_GE(clip.frameCount, 6);
    const OBitmap* dark = clip.frames[0];
    const OBitmap* lit = clip.frames[5];
    ASSERT_TRUE(dark->data->alpha && lit->data->alpha);
    auto luma = [](int rgb) { return 0.3 * (rgb >> 16) + 0.59 * ((rgb >> 8) & 255) + 0.11 * (rgb & 255); };
    std::vector<double> a, b;
    for (int y = 0; y < dark->Height(); ++y)
      for (int x = 0; x < dark->Width(); ++x)
        if (AlphaAt(dark, x, y) < 64 && AlphaAt(lit, x, y) < 64) {
          a.push_back(luma(PixelAt(dark, x, y)));
          b.push_back(luma(PixelAt(lit, x, y)));
        }
    ASSERT_GT(a.size(), 300u);
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
    double cab = 0, caa = 0, cbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      cab += (a[i] - ma) * (b[i] - mb);
      caa += (a[i] - ma) * (a[i] - ma);
      cbb += (b[i] - mb) * (b[i] - mb);
    }
    const double correlation = cab / std::sqrt(caa * cbb);
    EXPECT_GT(correlation, 0.5) << "the dark portal does not follow the lit one's swirl";
    EXPECT_GT(std::sqrt(caa / n), 8.0) << "the dark portal is flat";
  }
}

TEST_F(GeneratedData, HexBoardHasHolesAtThePortalsAndOutsideTheHexagon) {
  OClip board;
  ASSERT_TRUE(board.Load("clp/bg_h.clp"));
  const OBitmap* picture = board.frames[0];
  ASSERT_NE(picture->data->alpha, nullptr);
  // The portals lie behind the board: each portal picture's middle must show through.
  const int portals[6][2] = {{300, 28}, {502, 142}, {502, 370}, {300, 484}, {97, 370}, {97, 142}};
  for (const auto& p : portals) EXPECT_EQ(AlphaAt(picture, p[0], p[1]), 255) << p[0] << "," << p[1];
  // The board's corners are off the hexagon; an ordinary cell and the centre are solid.
  EXPECT_EQ(AlphaAt(picture, 0, 0), 255);
  EXPECT_EQ(AlphaAt(picture, 599, 511), 255);
  EXPECT_EQ(AlphaAt(picture, 300, 256), 0);
  EXPECT_EQ(AlphaAt(picture, 165, 28), 0);
}

TEST_F(GeneratedData, ShadowsOnlyUseAlphaThatShowsAtTheShadowLevel) {
  for (const char* name : {"clp/shadow.clp", "clp/shadowx.clp", "clp/shadowxx.clp"}) {
    SCOPED_TRACE(name);
    OClip clip;
    ASSERT_TRUE(clip.Load(name));
    const OBitmap* picture = clip.frames[0];
    int shown = 0;
    for (int y = 0; y < picture->Height(); ++y)
      for (int x = 0; x < picture->Width(); ++x) {
        const int a = AlphaAt(picture, x, y);
        // Shadows are drawn at level 160: alpha 95..254 would be invisible anyway.
        EXPECT_TRUE(a == 255 || a <= 94) << x << "," << y << ": " << a;
        shown += a <= 94;
      }
    EXPECT_GT(shown, picture->Width() * picture->Height() / 4);
  }
}

TEST_F(GeneratedData, IntroHasNoPixelOfItsForcedKeyColour) {
  OClip intro;
  ASSERT_TRUE(intro.Load("clp/intro.clp"));
  const OBitmap* picture = intro.frames[0];
  int keyed = 0;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) keyed += PixelAt(picture, x, y) == 0x004129;
  EXPECT_EQ(keyed, 0);
}

int ChannelDistance(int a, int b) {
  int most = 0;
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(((a >> shift) & 255) - ((b >> shift) & 255)));
  return most;
}

TEST_F(GeneratedData, IntroBallsKeepClearOfTheTagline) {
  // The tagline's letters are the pale pixels in the rows around its centre line; every ball's
  // disc keeps a gap from the box round them.
  constexpr int kPale = 0xC1F6FF, kSlack = 40, kGap = 2;
  OClip intro;
  ASSERT_TRUE(intro.Load("clp/intro.clp"));
  const OBitmap* picture = intro.frames[0];
  const int middle = static_cast<int>(assetgen::kIntroTaglineY);
  int left = picture->Width(), right = -1, top = picture->Height(), bottom = -1;
  for (int y = middle - 14; y <= middle + 14; ++y)
    for (int x = 0; x < picture->Width(); ++x)
      if (ChannelDistance(PixelAt(picture, x, y), kPale) <= kSlack)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_LT(left, right) << "no tagline";
  EXPECT_GT(right - left, 100) << "the tagline is a line of words";
  EXPECT_LT(bottom, 345) << "the tagline stays above the version line's band";
  for (int k = 0; k < assetgen::kIntroBalls; ++k) {
    const assetgen::IntroBall ball = assetgen::IntroBallAt(k);
    // The distance from the ball's centre to the nearest point of the box.
    const double dx = std::max({left - ball.x, 0.0, ball.x - (right + 1)});
    const double dy = std::max({top - ball.y, 0.0, ball.y - (bottom + 1)});
    EXPECT_GE(std::hypot(dx, dy) - ball.r, kGap) << "ball " << k << " at " << ball.x << "," << ball.y;
  }
}

TEST_F(GeneratedData, PlayButtonCornersMissAndItsMiddleHits) {
  OClip play;
  ASSERT_TRUE(play.Load("clp/but_play.clp"));
  for (const OClip* look : play.sequences) {
    const OBitmap* picture = look->frames[0];
    EXPECT_EQ(PixelAt(picture, 0, 0), picture->colourKey);
    EXPECT_EQ(PixelAt(picture, picture->Width() - 1, picture->Height() - 1), picture->colourKey);
    EXPECT_NE(PixelAt(picture, picture->Width() / 2, picture->Height() / 2), picture->colourKey);
  }
}

TEST_F(GeneratedData, DialogFramesAreSquareToTheirCorners) {
  // A dialog is presented as a plain rectangle, so whatever its background picture leaves at a
  // corner shows as it stands: the frame must run square into all four corners, each corner's
  // outer rows matching the middle of the same edge at the same depth.
  // JPEG halves the colour resolution, so a thin gold line rings differently where it turns a
  // corner; a corner of another colour (the frame's fill, the dialog blue) differs by 120 and more.
  constexpr int kJpegSlack = 80;
  int dialogs = 0;
  for (const ManifestRow& row : Manifest()) {
    if (row.look != "dialog") continue;
    SCOPED_TRACE(row.file);
    ++dialogs;
    OClip clip;
    ASSERT_TRUE(clip.Load(row.file.c_str()));
    // Every look of the dialog (the game over has one with the name entry and one without).
    for (const auto& look : Sequences(clip)) {
      ASSERT_FALSE(look.empty());
      const OBitmap* picture = look[0];
      const int w = picture->Width(), h = picture->Height();
      for (int depth = 0; depth < 4; ++depth) {
        const int top = PixelAt(picture, w / 2, depth), bottom = PixelAt(picture, w / 2, h - 1 - depth);
        const int corners[4][3] = {{depth, depth, top},
                                   {w - 1 - depth, depth, top},
                                   {depth, h - 1 - depth, bottom},
                                   {w - 1 - depth, h - 1 - depth, bottom}};
        for (const auto& [x, y, edge] : corners)
          EXPECT_LE(ChannelDistance(PixelAt(picture, x, y), edge), kJpegSlack)
              << "corner pixel " << x << "," << y << " is not the frame";
      }
    }
  }
  EXPECT_EQ(dialogs, 7);
}

TEST_F(GeneratedData, MenuLabelsKeepRoomToTheirPillsEnds) {
  // Across the label's middle rows, from the pill's end (where the picture turns opaque) to the
  // label's first and last pale pixel.
  constexpr int kPale = 0xC1F6FF, kSlack = 50, kRoom = 8;
  int buttons = 0;
  for (const ManifestRow& row : Manifest()) {
    if (row.look != "menu") continue;
    SCOPED_TRACE(row.file);
    ++buttons;
    OClip clip;
    ASSERT_TRUE(clip.Load(row.file.c_str()));
    const auto looks = Sequences(clip);
    ASSERT_FALSE(looks.empty() || looks[0].empty());
    const OBitmap* picture = looks[0][0];
    ASSERT_TRUE(picture->data->alpha);
    const int w = picture->Width(), h = picture->Height();
    int pillLeft = w, pillRight = -1, labelLeft = w, labelRight = -1;
    for (int y = h / 2 - 4; y <= h / 2 + 4; ++y)
      for (int x = 0; x < w; ++x) {
        if (AlphaAt(picture, x, y) < 128) pillLeft = std::min(pillLeft, x), pillRight = std::max(pillRight, x);
        if (ChannelDistance(PixelAt(picture, x, y), kPale) <= kSlack)
          labelLeft = std::min(labelLeft, x), labelRight = std::max(labelRight, x);
      }
    ASSERT_LE(labelLeft, labelRight) << "no label";
    EXPECT_GE(labelLeft - pillLeft, kRoom);
    EXPECT_GE(pillRight - labelRight, kRoom);
  }
  EXPECT_EQ(buttons, 5);
}

TEST_F(GeneratedData, TitleTabsLeaveTheSquareBoardsFrameClear) {
  // The tabs hang from y -2, right to left from the close tab, each overlapping its right
  // neighbour by 7 px; the square board's frame reaches x 661 from y 22 down.
  constexpr int kBoardRight = 110 + 552, kBoardTop = 22;
  int x = 0;
  for (const char* name : {"clp/but_close.clp", "clp/but_full.clp", "clp/but_min.clp", "clp/but_help.clp",
                           "clp/but_Mail.clp"}) {
    SCOPED_TRACE(name);
    OClip clip;
    ASSERT_TRUE(clip.Load(name));
    const OBitmap* picture = Sequences(clip)[0][0];
    ASSERT_TRUE(picture->data->alpha);
    x = x == 0 ? 800 - picture->Width() + 6 : x - picture->Width() + 7;
    for (int row = kBoardTop + 2; row < picture->Height(); ++row)
      for (int column = 0; column < picture->Width() && x + column < kBoardRight; ++column)
        EXPECT_EQ(AlphaAt(picture, column, row), 255) << "over the board's frame at " << x + column << "," << row - 2;
  }
}

TEST_F(GeneratedData, EveryDialogWithButtonsShowsItsKeyHints) {
  // A key cap is a pale run of some 40 px across one row; no label or frame has one that long.
  constexpr int kCap = 0xA8D6E9, kSlack = 60, kRun = 25;
  int dialogs = 0;
  for (const ManifestRow& row : Manifest()) {
    if (row.look != "dialog" || row.arg == "help") continue;
    SCOPED_TRACE(row.file);
    ++dialogs;
    OClip clip;
    ASSERT_TRUE(clip.Load(row.file.c_str()));
    for (const auto& look : Sequences(clip)) {
      ASSERT_FALSE(look.empty());
      const OBitmap* picture = look[0];
      int caps = 0;
      for (int y = 0; y < picture->Height(); ++y) {
        int run = 0;
        for (int x = 0; x < picture->Width(); ++x) {
          run = ChannelDistance(PixelAt(picture, x, y), kCap) <= kSlack ? run + 1 : 0;
          if (run == kRun) ++caps;
        }
      }
      EXPECT_GE(caps, 2) << "no key caps";
    }
  }
  EXPECT_EQ(dialogs, 6);
}

// ---------------------------------------------------------------------------------------------
// main.dat

struct KindKeys {
  const char* kind;
  bool jumping;
  bool straight;
};

const KindKeys kKinds[8] = {
    {"JumpingSquare", true, false}, {"JumpingHex", true, false}, {"LinesSquare", false, false},
    {"LinesHex", false, false},     {"MarioSquare", false, false}, {"MarioHex", false, false},
    {"ChainsSquare", false, true},  {"ChainsHex", false, false},
};
const char* kLevels[3] = {"Novice", "Expert", "Master"};

class MainDat : public GeneratedData {
 protected:
  void SetUp() override {
    GeneratedData::SetUp();
    std::string text;
    ASSERT_TRUE(vortaline::ReadEncipheredFile("main.dat", &text, vortaline::kDataFileKey,
                                              vortaline::kDataFileKeyLength));
    ASSERT_EQ(config.Parse(text.c_str()), 0);
  }
  // Reads a key that must be present.
  int Int(const std::string& key) {
    const int value = config.GetInt(key.c_str(), -12345);
    EXPECT_EQ(config.failed, 0) << key << " missing";
    return value;
  }
  std::vector<int> List(const std::string& key) {
    std::vector<int> list = config.GetIntList(key.c_str(), ' ');
    EXPECT_EQ(config.failed, 0) << key << " missing";
    return list;
  }
  vortaline::OConfig config;
};

// The help tells the X-Ray rule as the settings have it: the levels at which only a straight chain
// vanishes on the square board are named there, and no other.
TEST_F(MainDat, TheHelpNamesTheLevelsAtWhichOnlyAStraightChainVanishes) {
  std::string help;
  ASSERT_TRUE(vortaline::ReadEncipheredFile("help.dat", &help, vortaline::kHelpFileKey,
                                            vortaline::kHelpFileKeyLength));
  const size_t from = help.find("X-Ray.");
  ASSERT_NE(from, std::string::npos);
  const std::string rule = help.substr(from, help.find("<br>", from) - from);
  int straightLevels = 0;
  for (const char* level : kLevels) {
    const bool straight = Int(std::string("ChainsSquare") + level + ".Straight") == 1;
    straightLevels += straight;
    EXPECT_EQ(rule.find(level) != std::string::npos, straight) << level << " in: " << rule;
  }
  if (straightLevels > 0) {
    EXPECT_NE(rule.find("straight"), std::string::npos) << rule;
  }
}

TEST_F(MainDat, HoldsEveryKeyOfEveryKindAndLevelInRange) {
  EXPECT_EQ(Int("Size"), 13);
  for (const KindKeys& kind : kKinds)
    for (const char* level : kLevels) {
      const std::string prefix = std::string(kind.kind) + level;
      SCOPED_TRACE(prefix);
      if (kind.jumping) {
        // Indexed by the number of colours on the board less one: six entries at least.
        const std::vector<int> n = List(prefix + ".N"), d = List(prefix + ".D");
        ASSERT_GE(n.size(), 6u);
        ASSERT_GE(d.size(), 6u);
        for (int v : n) EXPECT_TRUE(v >= 1 && v <= 20) << v;
        for (int v : d) EXPECT_TRUE(v >= 1 && v <= 10) << v;
        const int islands = Int(prefix + ".Islands");
        EXPECT_TRUE(islands == 1 || islands == 2);
        EXPECT_GE(Int(prefix + ".ToJump"), 1);
        continue;
      }
      const int triesMax = Int(prefix + ".TriesMax"), toAdd = Int(prefix + ".ToAdd");
      EXPECT_TRUE(triesMax >= 0 && triesMax <= 5);
      // More than five would push the preview row off the panel.
      EXPECT_TRUE(toAdd >= 1 && toAdd <= 5);
      const int training = Int(prefix + ".Training");
      EXPECT_TRUE(training == 0 || training == 1);
      const int low = Int(prefix + ".TrainingMin"), high = Int(prefix + ".TrainingMax");
      EXPECT_TRUE(low >= 1 && low <= high && high <= 10);
      if (kind.straight) {
        const int straight = Int(prefix + ".Straight");
        EXPECT_TRUE(straight == 0 || straight == 1);
      }
    }
}

TEST_F(MainDat, LevelsGetHarderFromNoviceToMaster) {
  auto sum = [](const std::vector<int>& v) { return v.size() >= 6 ? v[0] + v[1] + v[2] + v[3] + v[4] + v[5] : 0; };
  for (const KindKeys& kind : kKinds)
    for (int level = 0; level + 1 < 3; ++level) {
      const std::string easier = std::string(kind.kind) + kLevels[level];
      const std::string harder = std::string(kind.kind) + kLevels[level + 1];
      SCOPED_TRACE(harder);
      if (kind.jumping) {
        EXPECT_GE(sum(List(easier + ".N")), sum(List(harder + ".N")));
        EXPECT_LE(sum(List(easier + ".D")), sum(List(harder + ".D")));
        EXPECT_TRUE(sum(List(easier + ".N")) > sum(List(harder + ".N")) ||
                    sum(List(easier + ".D")) < sum(List(harder + ".D")))
            << "no harder than the level below";
        continue;
      }
      const int easierTries = Int(easier + ".TriesMax"), harderTries = Int(harder + ".TriesMax");
      const int easierAdd = Int(easier + ".ToAdd"), harderAdd = Int(harder + ".ToAdd");
      EXPECT_GE(easierTries, harderTries);
      EXPECT_LE(easierAdd, harderAdd);
      EXPECT_TRUE(easierTries > harderTries || easierAdd < harderAdd ||
                  Int(easier + ".Training") > Int(harder + ".Training") ||
                  (kind.straight && Int(easier + ".Straight") < Int(harder + ".Straight")))
          << "no harder than the level below";
    }
}

// ---------------------------------------------------------------------------------------------
// help.dat

TEST_F(GeneratedData, HelpTextUsesOnlyTheMarkUpTagsAndRegistersEveryPicture) {
  std::string text;
  ASSERT_TRUE(vortaline::ReadEncipheredFile("help.dat", &text, vortaline::kHelpFileKey,
                                            vortaline::kHelpFileKeyLength));
  EXPECT_GT(text.size(), 2000u);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const std::set<std::string> plain = {"<br>", "<tab>", "<b>", "</b>", "<i>", "</i>", "<u>", "</u>",
                                       "<normal>", "<sh>", "</sh>", "</font_size>", "<inverse>",
                                       "<left>", "<justify>", "<center>", "<left_clip>", "<right>",
                                       "<right_clip>"};
  std::set<std::string> registered;
  int tags = 0, pictures = 0;
  for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
    const size_t close = text.find('>', open);
    ASSERT_NE(close, std::string::npos) << "unclosed tag at " << open;
    const std::string tag = text.substr(open, close - open + 1);
    ASSERT_EQ(tag.find_first_of(" \n\t<", 1), std::string::npos) << "broken tag " << tag;
    std::string lower = tag;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    ++tags;
    if (plain.count(lower)) continue;
    if (lower.rfind("<font_size_", 0) == 0) {
      EXPECT_GT(std::atoi(tag.c_str() + 11), 0) << tag;
      continue;
    }
    if (lower.rfind("<add_clip_", 0) == 0) {
      const std::string rest = tag.substr(10, tag.size() - 11);
      const size_t underscore = rest.find('_');
      ASSERT_NE(underscore, std::string::npos) << tag;
      registered.insert(rest.substr(0, underscore));
      const std::string path = rest.substr(underscore + 1);
      EXPECT_TRUE(ExistsExactly(path)) << tag;
      continue;
    }
    bool reference = false;
    for (const char* prefix : {"<pic_up_", "<pic_down_", "<pic_center_"})
      if (lower.rfind(prefix, 0) == 0) {
        const std::string name = tag.substr(std::strlen(prefix), tag.size() - std::strlen(prefix) - 1);
        EXPECT_TRUE(registered.count(name)) << "picture " << name << " used before it is added";
        reference = true;
        ++pictures;
      }
    EXPECT_TRUE(reference) << "not a tag of the mark-up language: " << tag;
  }
  EXPECT_GT(tags, 20);
  // Each of the eight kinds with its picture.
  EXPECT_GE(pictures, 8);
}

// ---------------------------------------------------------------------------------------------
// Sounds

uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = v << 8 | b[at + k];
  return v;
}

TEST_F(GeneratedData, SoundsArePcmWavesOfTheirIntendedLength) {
  for (int id = 0; id < assetgen::kSoundCount; ++id) {
    const std::string name = "wav/i" + std::to_string(id) + ".wav";
    SCOPED_TRACE(name);
    EXPECT_TRUE(ExistsExactly(name));
    std::vector<unsigned char> b;
    ASSERT_TRUE(vortaline::ReadDataFile(name.c_str(), b));
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(b, 16, 4), 16u);
    EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
    const uint32_t channels = Le(b, 22, 2), rate = Le(b, 24, 4), bits = Le(b, 34, 2);
    EXPECT_EQ(channels, 1u);
    EXPECT_EQ(bits, 16u);
    EXPECT_EQ(Le(b, 28, 4), rate * channels * 2);
    EXPECT_EQ(Le(b, 32, 2), channels * 2);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    const uint32_t dataBytes = Le(b, 40, 4);
    ASSERT_EQ(dataBytes, b.size() - 44);
    const double ms = dataBytes / 2.0 / rate * 1000;
    EXPECT_NEAR(ms, assetgen::kSoundMilliseconds[id], 1.0);
    int peak = 0;
    for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(int(int16_t(Le(b, i, 2)))));
    // Audible, with headroom, and silent at both ends (no clicks).
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767 * 3 / 4);
    EXPECT_LT(std::abs(int(int16_t(Le(b, 44, 2)))), 200);
    EXPECT_LT(std::abs(int(int16_t(Le(b, b.size() - 2, 2)))), 200);
  }
  // The sounds of play must not swallow each other: clicks and plops stay short.
  for (int id : {0, 4, 5, 6}) EXPECT_LE(assetgen::kSoundMilliseconds[id], 250);
}

}  // namespace

namespace {

// The manifest drives both the generator and these tests: a malformed row must be refused with
// its line, never read as a clip with zero frames or a default key.
TEST(ClipManifest, ParsesGoodRowsAndRefusesMalformedOnes) {
  const std::string good = "clp/a.clp\tball\t0\t44\t44\talpha\t6\t1,4,8\t-2\tany\tloop";
  std::vector<assetgen::ManifestRow> rows;
  std::string error;
  ASSERT_TRUE(assetgen::ParseManifest("# comment\n\n" + good + "\n", rows, error)) << error;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].frames, (std::vector<int>{1, 4, 8}));
  EXPECT_EQ(rows[0].type, 4);
  EXPECT_FALSE(rows[0].zeroOffsets);
  ASSERT_TRUE(assetgen::ParseManifest("clp/p.clp\tportal\t0\t26\t30\talpha\t12\t12\t0xFF00FF\tzero\tjump5\n", rows, error));
  EXPECT_EQ(rows[0].colourKey, 0xFF00FF);
  EXPECT_EQ(rows[0].lastAction, 3);
  EXPECT_EQ(rows[0].lastParam1, 5);
  EXPECT_EQ(rows[0].lastParam2, -1);

  const char* bad[] = {
      "clp/a.clp\tball\t0\t44\t44\talpha\t6\t1,4,8\t-2\tany",          // a column short
      "clp/a.clp\tball\t0\t44\t44\tpng\t6\t1,4,8\t-2\tany\tloop",      // unknown type
      "clp/a.clp\tball\t0\t44\t44\talpha\t6\t1,0,8\t-2\tany\tloop",    // empty sequence
      "clp/a.clp\tball\t0\t44\t44\talpha\t6\t\t-2\tany\tloop",         // no sequences
      "clp/a.clp\tball\t0\t44\tx\talpha\t6\t1\t-2\tany\tloop",         // height not a number
      "clp/a.clp\tball\t0\t44\t44\talpha\t6\t1\tkey\tany\tloop",       // key not a number
      "clp/a.clp\tball\t0\t44\t44\talpha\t6\t1\t-2\tsome\tloop",       // unknown offsets rule
      "clp/a.clp\tball\t0\t44\t44\talpha\t6\t1\t-2\tany\tfinish",      // unknown last action
      "clp/a.clp\tball\t0\t0\t44\talpha\t6\t1\t-2\tany\tloop",         // empty picture
  };
  for (const char* row : bad) {
    SCOPED_TRACE(row);
    error.clear();
    EXPECT_FALSE(assetgen::ParseManifest(good + "\n" + row + "\n", rows, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

}  // namespace
