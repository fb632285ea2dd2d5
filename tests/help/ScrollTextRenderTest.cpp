// The renderer of the text clip: where lines and items land by line and by pixel offset, what
// the two measuring queries count, and real pixels for shadows, keys and inline pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clip/ClipFixtures.h"
#include "engine/clip/ClipFileWriter.h"
#include "engine/core/DataFiles.h"
#include "help/MarkupFixtures.h"

namespace {

using fixtures::MarkupClip;

// A line of one-word items, as the layout would close it.
AScrollString* AddLine(AScrollText& clip, int height, std::vector<std::string> words, int width = 0,
                       int alignment = AlignLeft, int indent = 0) {
  auto line = std::make_unique<AScrollString>();
  for (const std::string& text : words) {
    auto word = std::make_unique<AScrollWord>();
    word->text = text;
    word->textStyle = clip.textStyle;
    // Each character counts 4 px, so "three" is 20 wide; the line's own width is only what the
    // caller passes.
    word->width = static_cast<int>(text.size()) * 4;
    line->words.push_back(std::move(word));
  }
  line->Setup(width, height, alignment, 0, false, indent, 4);
  clip.lines.push_back(std::move(line));
  return clip.lines.back().get();
}

// Pairs each drawn item's text with its y in drawing order, so a test compares the whole sequence
// at once.
std::vector<std::pair<std::string, int>> DrawnRows(const fixtures::FakeMarkup& services) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& d : services.drawn) out.emplace_back(d.text, d.y);
  return out;
}

using Rows = std::vector<std::pair<std::string, int>>;

// Lines of 20, 30 and 20 sit 2 px apart, at tops 0, 22 and 54, and a start offset shifts every row
// up by that much: 25 puts "two" at 22 − 25 = −3 and skips "one", which ends at 22. A negative
// start draws as 0, and a start past the text still draws the last line.
TEST(ScrollTextRender, PixelOffsetStartsInsideTheLineItFallsInto) {
  MarkupClip m(200, 100);
  AddLine(*m.clip, 20, {"one"});
  AddLine(*m.clip, 30, {"two"});
  AddLine(*m.clip, 20, {"three"});
  struct {
    int start;
    Rows rows;
  } cases[] = {
      {25, {{"two", -3}, {"three", 29}}},
      {22, {{"one", -22}, {"two", 0}, {"three", 32}}},  // a boundary draws the line above too
      {0, {{"one", 0}, {"two", 22}, {"three", 54}}},
      {-7, {{"one", 0}, {"two", 22}, {"three", 54}}},
      {500, {{"three", 54 - 500}}},
  };
  for (const auto& c : cases) {
    // The fake's record keeps growing across renders, so each case clears it first.
    m.services.drawn.clear();
    m.clip->Render(c.start, true);
    EXPECT_EQ(DrawnRows(m.services), c.rows) << c.start;
  }
}

TEST(ScrollTextRender, LineModeAndTheBottomEdge) {
  // With 18 px lines at a pitch of 20 in a 40 px clip, line mode starts at a line index; "c" at y
  // 40 lies wholly below the edge yet is still drawn.
  MarkupClip m(200, 40);
  for (const char* w : {"a", "b", "c", "d", "e"}) AddLine(*m.clip, 18, {w});
  m.clip->Render(0, false);
  EXPECT_EQ(DrawnRows(m.services), (Rows{{"a", 0}, {"b", 20}, {"c", 40}})) << "the last one wholly below";
  m.services.drawn.clear();
  m.clip->Render(3, false);
  EXPECT_EQ(DrawnRows(m.services), (Rows{{"d", 0}, {"e", 20}}));
  m.services.drawn.clear();
  m.clip->Render(5, false);
  m.clip->Render(-2, false);
  EXPECT_EQ(DrawnRows(m.services), (Rows{{"a", 0}, {"b", 20}, {"c", 40}})) << "past the end draws nothing";
}

TEST(ScrollTextRender, MeasuringQueries) {
  MarkupClip m(200, 100);
  EXPECT_EQ(m.clip->TotalHeight(), 0);
  EXPECT_EQ(m.clip->LinesFitting(0), 0);
  for (int i = 0; i < 3; ++i) AddLine(*m.clip, 16, {"x"});
  // Three lines of 16 measure 3 × (16 + 2) = 54.
  EXPECT_EQ(m.clip->TotalHeight(), 54);
  m.clip->DeleteLines();
  for (int i = 0; i < 7; ++i) AddLine(*m.clip, 20, {"x"});
  EXPECT_EQ(m.clip->LinesFitting(0), 4);
  EXPECT_EQ(m.clip->LinesFitting(5), 1);
  EXPECT_EQ(m.clip->LinesFitting(9), 0);
  EXPECT_EQ(m.clip->LinesFitting(-3), 4);
  MarkupClip taller(200, 110);
  for (int i = 0; i < 7; ++i) AddLine(*taller.clip, 20, {"x"});
  EXPECT_EQ(taller.clip->LinesFitting(0), 5);
}

TEST(ScrollTextRender, AlignmentOffsets) {
  struct {
    int alignment, lineWidth, indent, x;
  } cases[] = {
      {AlignCentre, 240, 7, -20 + 7}, {AlignRight, 240, 7, 7},   {AlignRightNoWrap, 150, 0, 50},
      {AlignCentre, 101, 0, 49},      {AlignLeft, 150, 3, 3},    {AlignJustify, 50, 0, 0},
  };
  // In a 200 px clip, centre gives (200 − lineWidth) / 2 plus the indent, e.g. (200 − 101) / 2 =
  // 49 with the half dropped, or −20 + 7 for a 240 px line; right with a line wider than the clip
  // gives only the indent, right-no-wrap gives 200 − 150 = 50, and left or justify give just the
  // indent.
  for (const auto& c : cases) {
    MarkupClip m(200, 100);
    AddLine(*m.clip, 16, {"w"}, c.lineWidth, c.alignment, c.indent);
    m.clip->Render(0, false);
    ASSERT_EQ(m.services.drawn.size(), 1u);
    EXPECT_EQ(m.services.drawn[0].x, c.x) << c.alignment << " " << c.lineWidth;
  }
}

TEST(ScrollTextRender, TabsAndEmptyItemsAddNoGap) {
  MarkupClip m(200, 100);
  AScrollString* line = AddLine(*m.clip, 16, {"a", "\t", "b", "", "c"});
  line->words[1]->width = 20;
  line->wordGap = 10;
  // Words are 4 px per character and the gap is 10: "a" spans 0–4, the gap runs to 14, the tab
  // spans 14–34 with no gap after it, "b" at 34 ends at 38, the gap runs to 48, and the empty item
  // adds none, so "c" shares 48. The tab itself is never drawn.
  m.clip->Render(0, false);
  std::vector<std::pair<std::string, int>> xs;
  for (const auto& d : m.services.drawn) xs.emplace_back(d.text, d.x);
  EXPECT_EQ(xs, (Rows{{"a", 0}, {"b", 34}, {"", 48}, {"c", 48}}));
}

TEST(ScrollTextRender, VerticalPlacementMovesWordsOrPictures) {
  struct {
    int placement;
    bool alignPictures;
    int wordY, pictureY;
  } cases[] = {{0, false, 0, 0}, {1, false, 14, 0}, {2, false, 7, 0}, {1, true, 0, 20}, {2, true, 0, 10}};
  // The line is 30 high, words 16 and the picture 10: placement 1 puts the word at 30 − 16 = 14
  // and centring at 7; with alignPictures the word stays at 0 and the picture moves instead, to 20
  // or 10.
  for (const auto& c : cases) {
    MarkupClip m(200, 100);
    m.AddPicture("p", 5, 10);
    m.clip->AddText("w <pic_up_p>", 0, false);
    AScrollString& line = *m.clip->lines[0];
    line.height = 30;
    line.verticalPlacement = c.placement;
    line.alignPictures = c.alignPictures;
    m.clip->Render(0, false);
    ASSERT_EQ(m.services.drawn.size(), 1u);
    EXPECT_EQ(m.services.drawn[0].y, c.wordY) << c.placement << c.alignPictures;
    // The picture is green on the clip's background.
    const int x = 8;
    EXPECT_EQ(fixtures::PixelAt(m.clip->canvas, x, c.pictureY), 0x00FF00) << c.placement << c.alignPictures;
    // Checking the pixel above proves the picture's top edge starts exactly at pictureY, not
    // higher.
    if (c.pictureY > 0) {
      EXPECT_NE(fixtures::PixelAt(m.clip->canvas, x, c.pictureY - 1), 0x00FF00);
    }
  }
}

TEST(ScrollTextRender, ForgottenPicturesLeaveTheirSpace) {
  MarkupClip m(200, 100);
  m.AddPicture("p", 20, 10);
  m.clip->AddText("<pic_up_p> after", 0, false);
  m.clip->Render(0, false);
  EXPECT_EQ(fixtures::PixelAt(m.clip->canvas, 5, 2), 0x00FF00);
  const int afterX = m.services.drawn.back().x;
  // ClearPictures blanks the picture's pixels to the style's background but keeps its width in the
  // layout, so "after" keeps its x.
  m.clip->ClearPictures();
  m.services.drawn.clear();
  m.clip->Render(0, false);
  EXPECT_EQ(fixtures::PixelAt(m.clip->canvas, 5, 2), fixtures::PlainStyle().backColour);
  EXPECT_EQ(m.services.drawn.back().x, afterX);
}

TEST(ScrollTextRender, RenderMarksTheClipChangedAndKeysTheBackground) {
  MarkupClip m(50, 20);
  m.clip->AddText("x", 0, false);
  // wasVisible is set first so the test sees Render reset it to 0; the canvas is keyed on the
  // background colour and becomes the clip's only frame.
  m.clip->wasVisible = 1;
  m.clip->Render(0, false);
  EXPECT_EQ(m.clip->wasVisible, 0);
  EXPECT_EQ(m.clip->canvas->colourKey, fixtures::PlainStyle().backColour);
  ASSERT_EQ(m.clip->frames.size(), 1u);
  EXPECT_EQ(m.clip->frames[0], m.clip->canvas);
}

TEST(ScrollTextRender, ClipOfNoSizeIsSafe) {
  // Negative sizes clamp to 0 by 0; rendering shadowed text, an unknown picture and a break into
  // that must still return, and no line fits.
  MarkupClip m(-40, -70);
  EXPECT_EQ(m.clip->width, 0);
  EXPECT_EQ(m.clip->height, 0);
  m.clip->AddText("<sh>some words <pic_up_nope><br>more", 1, false);
  m.clip->Render(0, false);
  m.clip->Render(10, true);
  EXPECT_EQ(m.clip->LinesFitting(0), 0);
}

// Real text, real pictures.
class RealPixels : public ::testing::Test {
 protected:
  // Each test reads its data files from a fresh temporary folder, and TearDown points the data
  // directory back at "." so later tests see the usual one.
  void SetUp() override { vortaline::SetDataDirectory(folder.path); }
  void TearDown() override { vortaline::SetDataDirectory("."); }
  static OFontInfo Style() {
    OFontInfo style;
    std::strcpy(style.faceName, "Times New Roman");
    style.pointSize = 30;
    style.flags = 1;
    style.textColour = 0xFFFFFF;
    style.backColour = 0x5946BE;
    return style;
  }
  fixtures::TempDir folder;
};

TEST_F(RealPixels, ShadowShowsBetweenTheLettersAndTheBackgroundIsKeyed) {
  OFontInfo style = Style();
  AScrollText clip(&style, 0, 0, 120, 60, "<sh>HH", 0, false, 0x000000);
  // Counts pixels exactly white, the text colour, and exactly black, the shadow colour passed
  // last; more than 20 of each shows both drawn, and the far corner keeps the background.
  int ink = 0, shadow = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      int p = fixtures::PixelAt(clip.canvas, x, y);
      ink += p == 0xFFFFFF;
      shadow += p == 0x000000;
    }
  EXPECT_GT(ink, 20);
  EXPECT_GT(shadow, 20);
  EXPECT_EQ(clip.canvas->colourKey, style.backColour);
  EXPECT_EQ(fixtures::PixelAt(clip.canvas, 119, 59), style.backColour);
}

TEST_F(RealPixels, HugeShadowedWordStaysWithinTheCanvas) {
  OFontInfo style = Style();
  // 3000 W at point size 200 cannot fit a 60 px width; the expectations need the giant word kept
  // whole on the second line, wider than the clip.
  AScrollText clip(&style, 0, 0, 60, 30, "<sh><font_size_200>" + std::string(3000, 'W'), 0, false, 0);
  ASSERT_EQ(clip.lines.size(), 2u);
  EXPECT_GT(clip.lines[1]->words[0]->width, 60);
}

TEST_F(RealPixels, ClipAndJpegPicturesKeepTheirLooks) {
  clipfile::File file;
  file.pictures.push_back(fixtures::FlatPicture(6, 4, clipfile::kRaw, 0x00FF00));
  // Its left half in the key colour, which must stay transparent.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x) {
      // Pixel bytes run blue, green, red, row by row, at 6 pixels of 3 bytes each.
      size_t at = (static_cast<size_t>(y) * 6 + x) * 3;
      file.pictures[0].bgr[at] = 0x00, file.pictures[0].bgr[at + 1] = 0x00, file.pictures[0].bgr[at + 2] = 0xFF;
    }
  clipfile::Sequence sequence;
  clipfile::Frame frame;
  frame.colourKey = 0xFF0000;
  sequence.frames.push_back(frame);
  file.sequences.push_back(sequence);
  // The markup below names "PICS\\look.clp" with other case and a backslash, yet the width check
  // requires this "pics/Look.clp" to be found.
  std::filesystem::create_directories(folder.File("pics"));
  ASSERT_TRUE(clipfile::Write(folder.File("pics/Look.clp"), file));
  std::vector<uint8_t> bgr(8 * 5 * 3, 0);
  for (size_t i = 0; i < bgr.size(); i += 3) bgr[i] = 0xFF;  // blue
  auto jpeg = clipfile::EncodeJpeg(8, 5, bgr, 95);
  FILE* out = std::fopen(folder.File("pics/blue.jpg").c_str(), "wb");
  ASSERT_TRUE(out);
  std::fwrite(jpeg.data(), 1, jpeg.size(), out);
  std::fclose(out);

  OFontInfo style = Style();
  AScrollText clip(&style, 0, 0, 200, 60, "<add_clip_c_PICS\\look.clp><add_jpeg_j_pics/blue.jpg><pic_up_c> <pic_up_j>",
                   0, false, 0);
  // The picture keeps the frame's key 0xFF0000, so its left half (x 0 to 2) shows the clip
  // background at (1, 1) while x 4 shows green.
  ASSERT_EQ(clip.pictures.at("c")->Width(), 6);
  EXPECT_EQ(clip.pictures.at("c")->colourKey, 0xFF0000);
  ASSERT_EQ(clip.pictures.at("j")->Width(), 8);
  ASSERT_EQ(clip.lines.size(), 1u);
  EXPECT_EQ(fixtures::PixelAt(clip.canvas, 1, 1), style.backColour) << "key colour keyed out";
  EXPECT_EQ(fixtures::PixelAt(clip.canvas, 4, 1), 0x00FF00);
}

}  // namespace
