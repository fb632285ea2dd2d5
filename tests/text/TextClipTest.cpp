// Text clips: paragraphs, wrapping, alignment, pages as frames, shadow and key, long words, and
// clearing without leaving the clip pointing at deleted pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/bitmap/OBitmap.h"
#include "engine/screen/OEngine.h"
#include "engine/text/AClipText.h"
#include "engine/text/OText.h"
#include "screen/ScreenFixtures.h"

namespace {

// The background is near-black, not 0, so the black shadow (0) stays apart from it and a page can
// key out the background alone.
constexpr int kBack = 0x000100;
constexpr int kInk = 0xC1F6FF;

// Shared style of the layout tests: 12 pt Times New Roman, flags 3, kInk on kBack.
OFontInfo RowStyle() {
  OFontInfo style;
  std::strcpy(style.faceName, "Times New Roman");
  style.pointSize = 12;
  style.flags = 3;
  style.textColour = kInk;
  style.backColour = kBack;
  return style;
}

// Rows lie bottom-up, so row y sits at Height() - 1 - y; three bytes a pixel, the first byte going
// to the lowest byte of the result.
int Pixel(const OBitmap& p, int x, int y) {
  const unsigned char* q = p.Pixels() + static_cast<long>(p.Height() - 1 - y) * p.Stride() + x * 3;
  return q[0] | q[1] << 8 | q[2] << 16;
}

// Measures through a 1 x 1 scratch bitmap after setting the global currentFontInfo that the
// measuring follows; the global stays set until TearDown resets it.
int TextWidth(const OFontInfo& style, const char* text) {
  currentFontInfo = style;
  OBitmap scratch(1, 1);
  int w = 0, h = 0;
  scratch.MeasureText(text, &w, &h);
  return w;
}

// The height of "x" serves as the line advance that all expected line positions are built from.
int LineHeight(const OFontInfo& style) {
  currentFontInfo = style;
  OBitmap scratch(1, 1);
  int w = 0, h = 0;
  scratch.MeasureText("x", &w, &h);
  return h;
}

// What a page should hold: words drawn opaque at the given places on the background.
struct Placed {
  const char* word;
  int x, y;
};
// The expected page: w x h filled with the style's background, each word drawn at its place with
// the same global font.
std::unique_ptr<OBitmap> Reference(const OFontInfo& style, int w, int h, std::initializer_list<Placed> words) {
  auto page = std::make_unique<OBitmap>();
  page->Create(w, h, style.backColour);
  currentFontInfo = style;
  for (const Placed& p : words) page->DrawText(p.word, p.x, p.y);
  return page;
}

// The sizes are checked first because the pixel loop reads both pictures at the same places;
// differing pixels are counted so a mismatch gives one failure, not thousands.
void ExpectSamePixels(const OBitmap& actual, const OBitmap& expected, const char* what) {
  ASSERT_EQ(actual.Width(), expected.Width()) << what;
  ASSERT_EQ(actual.Height(), expected.Height()) << what;
  int differing = 0;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) differing += Pixel(actual, x, y) != Pixel(expected, x, y);
  EXPECT_EQ(differing, 0) << what;
}

// Counts pixels that differ from back; a count above zero shows a page is not blank.
int InkPixels(const OBitmap& page, int back) {
  int count = 0;
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) count += Pixel(page, x, y) != back;
  return count;
}

class TextClipTest : public ::testing::Test {
 protected:
  // Resets the text globals, among them currentFontInfo, which the helpers above overwrite.
  void TearDown() override { InitTextGlobals(); }

  // Width and height are set before SetText; the text area is 10 pixels narrower, as the
  // references' widths show.
  std::unique_ptr<OText> MakeText(int w, int h) {
    auto text = std::make_unique<OText>();
    text->width = w;
    text->height = h;
    return text;
  }
};

// The first argument of AClipText picks the style: true gives 10 pt Arial and a running clip,
// false Times New Roman with flags 3 and no frames until text is set.
TEST_F(TextClipTest, DefaultsOfBothClips) {
  OText text;
  EXPECT_EQ(text.stopped, 1);
  EXPECT_EQ(text.font.pointSize, 14);
  EXPECT_STREQ(text.font.faceName, "Arial");
  EXPECT_EQ(text.font.backColour, 0xFFFFFF);
  AClipText plain(true, 3, 4, 50, 20, nullptr, 0);
  EXPECT_EQ(plain.font.pointSize, 10);
  EXPECT_STREQ(plain.font.faceName, "Arial");
  EXPECT_EQ(plain.x, 3);
  EXPECT_EQ(plain.width, 50);
  EXPECT_EQ(plain.stopped, 0);
  AClipText fancy(false, 0, 0, 0, 0, nullptr, 0);
  EXPECT_STREQ(fancy.font.faceName, "Times New Roman");
  EXPECT_EQ(fancy.font.flags, 3);
  EXPECT_EQ(fancy.font.textColour, 0x004129);
  EXPECT_EQ(fancy.frameCount, 0);
}

// The text area is 200 wide. Left (0) and justified (1) place one word at 0; centred (2) centres
// in the full 210; right (4) ends one space short of 200.
TEST_F(TextClipTest, OneWordInEachLayout) {
  const OFontInfo style = RowStyle();
  const int clipWidth = 210, clipHeight = 38, w = clipWidth - 10;
  const int word = TextWidth(style, "Gold"), space = TextWidth(style, " ");
  struct Case {
    int layout;
    int expectedX;
  } cases[] = {
      {0, 0},
      {2, (clipWidth - word) / 2},  // centred in the clip, not in the text width
      {4, w - word - space},        // ends one space before the text width
      {1, 0},                       // justified: a line of one word starts at the left
  };
  for (const Case& c : cases) {
    auto text = MakeText(clipWidth, clipHeight);
    text->SetText("Gold", c.layout, &style);
    ASSERT_EQ(text->frameCount, 1) << c.layout;
    auto expected = Reference(style, w, clipHeight, {{"Gold", c.expectedX, 0}});
    ExpectSamePixels(*text->frames[0], *expected, "one word");
    // The background colour becomes the key, so only the ink is drawn.
    EXPECT_EQ(text->frames[0]->colourKey, kBack);
    EXPECT_EQ(text->layers[0], text->frames[0]);
  }
}

// A line feed starts a new line one advance lower; a trailing one adds nothing to the page.
TEST_F(TextClipTest, ParagraphsAndTrailingLineFeed) {
  const OFontInfo style = RowStyle();
  const int line = LineHeight(style);
  auto two = MakeText(120, 3 * line);
  two->SetText("ab\ncd", 0, &style);
  ASSERT_EQ(two->frameCount, 1);
  ExpectSamePixels(*two->frames[0], *Reference(style, 110, 3 * line, {{"ab", 0, 0}, {"cd", 0, line}}),
                   "two paragraphs");

  auto trailing = MakeText(120, 3 * line);
  trailing->SetText("ab\n", 0, &style);
  ExpectSamePixels(*trailing->frames[0], *Reference(style, 110, 3 * line, {{"ab", 0, 0}}), "trailing LF");
}

// lineSpacing is taken off each advance: the second line lands at line - 4, not line.
TEST_F(TextClipTest, LineSpacingTightensTheAdvance) {
  OFontInfo style = RowStyle();
  const int line = LineHeight(style);
  auto text = MakeText(120, 3 * line);
  text->lineSpacing = 4;
  text->SetText("ab\ncd", 0, &style);
  ExpectSamePixels(*text->frames[0], *Reference(style, 110, 3 * line, {{"ab", 0, 0}, {"cd", 0, line - 4}}),
                   "line spacing");
}

// The clip width leaves room for one word and a space per line plus 4 spare pixels, so three words
// need three lines.
TEST_F(TextClipTest, WrapsAtSpacesAndPagesBecomeFrames) {
  const OFontInfo style = RowStyle();
  const int line = LineHeight(style);
  const int longest = std::max(TextWidth(style, "Amber"), TextWidth(style, "Violet"));
  const int clipWidth = 10 + longest + TextWidth(style, " ") + 4;  // one word per line
  struct Case {
    int height;
    int frames;
  } cases[] = {
      {2 * line + 2, 2},  // two lines fit, the third starts a page
      {2 * line, 3},      // a line whose cell would touch the bottom edge goes to the next page
      {3 * line + 1, 1},
      {line / 2, 3},      // lower than a line: one line per page, never a blank first page
  };
  for (const Case& c : cases) {
    auto text = MakeText(clipWidth, c.height);
    text->SetText("Amber Violet Amber", 0, &style);
    ASSERT_EQ(text->frameCount, c.frames) << c.height;
    EXPECT_EQ(text->layers[0], text->frames[0]);
    EXPECT_EQ(text->frameIndex, 0);
    // Every page must hold ink, proving no page is left blank.
    for (OBitmap* frame : text->frames) EXPECT_GT(InkPixels(*frame, kBack), 0) << c.height;
  }
  auto text = MakeText(clipWidth, 2 * line + 2);
  text->SetText("Amber Violet Amber", 0, &style);
  ExpectSamePixels(*text->frames[0], *Reference(style, clipWidth - 10, 2 * line + 2,
                                                {{"Amber", 0, 0}, {"Violet", 0, line}}),
                   "first page");
}

// A text area of 50 cannot hold the long word, which gets a line to itself and is not split; "cd"
// follows on the next line.
TEST_F(TextClipTest, WordWiderThanTheLineGetsItsOwnLineAndTheLayoutGoesOn) {
  const OFontInfo style = RowStyle();
  const int line = LineHeight(style);
  auto text = MakeText(60, 4 * line);
  text->SetText("ab WWWWWWWWWWWWWWW cd", 0, &style);
  ASSERT_EQ(text->frameCount, 1);
  ExpectSamePixels(*text->frames[0],
                   *Reference(style, 50, 4 * line, {{"ab", 0, 0}, {"WWWWWWWWWWWWWWW", 0, line}, {"cd", 0, 2 * line}}),
                   "long word");
  // Also when the text width is no wider than a space, or none at all.
  for (int width : {10, 11, 0, -5}) {
    // Widths of a space or less, zero or negative must still end the layout with at least one
    // frame.
    auto narrow = MakeText(width, 4 * line);
    narrow->SetText("a b c", 0, &style);
    EXPECT_GE(narrow->frameCount, 1) << width;
  }
}

// Right alignment ends the last word one space short of the text width, 110.
TEST_F(TextClipTest, RightAlignedNumberAndTabWords) {
  const OFontInfo style = RowStyle();
  const int space = TextWidth(style, " ");
  const int clipWidth = 120, w = 110, h = 38;
  auto number = MakeText(clipWidth, h);
  number->SetText("    1234", 4, &style);  // "%8d": the blanks only move x
  ExpectSamePixels(*number->frames[0], *Reference(style, w, h, {{"1234", w - TextWidth(style, "1234") - space, 0}}),
                   "right-aligned number");

  auto tab = MakeText(clipWidth, h);
  tab->SetText("a \t b", 0, &style);
  const int a = TextWidth(style, "a");
  // The tab counts as four spaces after the usual space: b at a + 5 spaces.
  ExpectSamePixels(*tab->frames[0], *Reference(style, w, h, {{"a", 0, 0}, {"b", a + space + 4 * space, 0}}),
                   "tab word");

  auto tabRight = MakeText(clipWidth, h);
  tabRight->SetText("a \t b", 4, &style);
  const int b = TextWidth(style, "b");
  // Right-aligned, the expected places leave out the four-space tab gap that the left layout has:
  // a sits one space before b.
  ExpectSamePixels(*tabRight->frames[0],
                   *Reference(style, w, h, {{"b", w - b - space, 0}, {"a", w - b - space - a - space, 0}}),
                   "tab word right-aligned");
}

// Justified lines spread their words over the text width W: OText by (W - line width) / gaps
// plus a space, AClipText by the larger of a space and ((W - line width) + (gaps - 1) spaces) /
// gaps. Where the words land shows both rules.
TEST_F(TextClipTest, JustifiedLinesSpreadTheirWordsOverTheWidth) {
  const OFontInfo style = RowStyle();
  const int s = TextWidth(style, " "), line = LineHeight(style), h = 2 * line + 2;
  const int amber = TextWidth(style, "Amber"), violet = TextWidth(style, "Violet");
  const int ab = TextWidth(style, "ab"), cd = TextWidth(style, "cd"), ef = TextWidth(style, "ef");

  // Two words a line: OText's second word ends at the width.
  int w = amber + violet + 2 * s + 3;
  auto two = MakeText(w + 10, h);
  two->SetText("Amber Violet Amber Violet", 1, &style);
  ASSERT_EQ(two->frameCount, 1);
  ExpectSamePixels(*two->frames[0],
                   *Reference(style, w, h, {{"Amber", 0, 0}, {"Violet", w - violet, 0}, {"Amber", 0, line},
                                            {"Violet", w - violet, line}}),
                   "OText, two words a line");

  // Three words, two gaps: the five spare pixels and the two blanks shared out, truncated.
  w = ab + cd + ef + 3 * s + 5;
  // Spare pixels are w - (ab + cd + ef + 2s) = s + 5, shared by two gaps with integer division;
  // with s = 4, each gap is 9 / 2 + 4 = 8.
  int gap = (s + 5) / 2 + s;
  auto three = MakeText(w + 10, h);
  three->SetText("ab cd ef", 1, &style);
  ExpectSamePixels(*three->frames[0],
                   *Reference(style, w, h, {{"ab", 0, 0}, {"cd", ab + gap, 0}, {"ef", ab + cd + 2 * gap, 0}}),
                   "OText, three words");

  // AClipText: two words a line, the second ends a space short of the width.
  w = amber + violet + 2 * s + 3;
  // AClipText gets exactly w and its page is w wide, with no 10-pixel margin taken off.
  AClipText clipTwo(false, 0, 0, w, h, nullptr, 0);
  clipTwo.font = style;
  // The trailing blank is needed because AClipText draws only words followed by a space.
  std::string text = "Amber Violet Amber ";
  clipTwo.SetText(&text, 1);
  ASSERT_EQ(clipTwo.frameCount, 1);
  ExpectSamePixels(*clipTwo.frames[0],
                   *Reference(style, w, h, {{"Amber", 0, 0}, {"Violet", w - violet - s, 0}, {"Amber", 0, line}}),
                   "AClipText, two words a line");

  // AClipText, three words and the empty one after the last blank: three gaps share the spare
  // pixels and two of the three blanks.
  w = ab + cd + ef + 4 * s + 5;
  // The line width counts three spaces, so the spare is s + 5, plus two blanks, over three gaps;
  // with s = 4, (4 + 5 + 8) / 3 = 5, above the space, so 5.
  gap = std::max(s, (s + 5 + 2 * s) / 3);
  AClipText clipThree(false, 0, 0, w, h, nullptr, 0);
  clipThree.font = style;
  text = "ab cd ef ";
  clipThree.SetText(&text, 1);
  ExpectSamePixels(*clipThree.frames[0],
                   *Reference(style, w, h, {{"ab", 0, 0}, {"cd", ab + gap, 0}, {"ef", ab + cd + 2 * gap, 0}}),
                   "AClipText, three words");
}

// The loop covers x below 190 only, the 200 - 10 text width.
TEST_F(TextClipTest, ShadowLiesTwoPixelsRightAndDown) {
  OFontInfo style = RowStyle();
  auto shadowed = MakeText(200, 40), plain = MakeText(200, 40);
  shadowed->shadow = 1;
  shadowed->SetText("Shadow", 0, &style);
  plain->SetText("Shadow", 0, &style);
  const OBitmap &withShadow = *shadowed->frames[0], &without = *plain->frames[0];
  int black = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 190; ++x) {
      int p = Pixel(withShadow, x, y), q = Pixel(without, x, y);
      // The plain page never holds pure black, so any black in the shadowed page can only be
      // shadow.
      EXPECT_NE(q, 0);
      // The text itself is drawn over the shadow unchanged.
      if (q != kBack) {
        EXPECT_EQ(p, q) << x << "," << y;
      }
      // Black only where the text has ink two pixels up and left.
      if (p == 0) {
        ++black;
        ASSERT_GE(x, 2);
        ASSERT_GE(y, 2);
        EXPECT_NE(Pixel(without, x - 2, y - 2), kBack) << x << "," << y;
      }
    }
  // At least 21 shadow pixels, so the check cannot pass on a page without a shadow.
  EXPECT_GT(black, 20);
  EXPECT_EQ(withShadow.colourKey, kBack);  // the near-black background goes, the black shadow stays
}

// SetText copies every field of the style but charSet, which is expected to come out as 1 whatever
// was passed.
TEST_F(TextClipTest, SetTextCopiesTheStyleButNotTheCharacterSet) {
  OFontInfo style = RowStyle();
  style.charSet = 0;
  style.flags = 5;
  auto text = MakeText(100, 30);
  text->SetText("x", 0, &style);
  EXPECT_EQ(text->font.charSet, 1);
  EXPECT_EQ(text->font.flags, 5);
  EXPECT_EQ(text->font.pointSize, 12);
  EXPECT_EQ(text->font.textColour, kInk);
  EXPECT_EQ(text->font.backColour, kBack);
  EXPECT_STREQ(text->font.faceName, "Times New Roman");
}

// Width and height start at 0, and SetText is expected to grow them until both lines fit on one
// page, 10 pixels wider than the longest line.
TEST_F(TextClipTest, UnsizedTextIsSizedToFitOnOnePage) {
  OFontInfo style = RowStyle();
  OText text;
  text.SetText("First line\nSecond, longer line", 0, &style);
  EXPECT_EQ(text.frameCount, 1);
  EXPECT_GE(text.width, TextWidth(style, "Second, longer line") + 10);
  EXPECT_GE(text.height, 2 * LineHeight(style));
  const int line = LineHeight(style);
  ExpectSamePixels(*text.frames[0],
                   *Reference(style, text.width - 10, text.height, {{"First", 0, 0}, {"line", TextWidth(style, "First ") , 0},
                                                                    {"Second,", 0, line},
                                                                    {"longer", TextWidth(style, "Second, "), line},
                                                                    {"line", TextWidth(style, "Second, longer "), line}}),
                   "sized text");
}

// The HeadlessWindow here is the test's own, sized 200 x 100 for this screen.
TEST_F(TextClipTest, ClearLeavesNothingToDraw) {
  fixtures::HeadlessWindow host(200, 100);
  OEngine screen(&host.window, 0, 0, 200, 100);
  auto* text = new OText();
  text->width = 150;
  text->height = 40;
  OFontInfo style = RowStyle();
  text->SetText("Before", 0, &style);
  screen.AddClip(text);  // the screen owns it now
  screen.RedrawAll();
  // Clear must delete the pages and set layer 0 to null while width stays, so the redraw below
  // draws nothing rather than a freed page.
  text->Clear();
  EXPECT_TRUE(text->frames.empty());
  EXPECT_EQ(text->frameCount, 0);
  ASSERT_FALSE(text->layers.empty());
  EXPECT_EQ(text->layers[0], nullptr);
  EXPECT_EQ(text->x, 0);
  EXPECT_EQ(text->width, 150);
  screen.RedrawAll();  // must not reach a deleted page
  // A null style keeps the font set by the first SetText.
  text->SetText("After", 0, nullptr);
  EXPECT_EQ(text->frameCount, 1);
  EXPECT_EQ(text->layers[0], text->frames[0]);
  screen.RedrawAll();
}

// The search runs backward from index from, inclusive. A start past the end is expected to begin
// at the last character (100 finds index 3); a negative start or a null string finds nothing.
TEST_F(TextClipTest, FindCharBack) {
  const char* s = "a,b,c";
  struct Case {
    char c;
    int from;
    int expected;  // index, -1 for none
  } cases[] = {{',', 4, 3}, {',', 3, 3}, {',', 2, 1}, {',', 0, -1}, {'a', 0, 0},
               {'z', 4, -1}, {',', 100, 3}, {',', -1, -1}};
  for (const Case& c : cases) {
    const char* found = OText::FindCharBack(s, c.c, c.from);
    if (c.expected < 0)
      EXPECT_EQ(found, nullptr) << c.from;
    else
      EXPECT_EQ(found, s + c.expected) << c.from;
  }
  EXPECT_EQ(OText::FindCharBack(nullptr, ',', 3), nullptr);
}

// "ab cd" loses its last word because no space follows it; Clear in between makes the second
// SetText start from no pages.
TEST_F(TextClipTest, ClipTextDrawsOnlyWordsFollowedByASpace) {
  AClipText clip(false, 0, 0, 300, 60, nullptr, 0);
  clip.font = RowStyle();
  const OFontInfo style = clip.font;
  const int ab = TextWidth(style, "ab"), space = TextWidth(style, " ");
  std::string bare = "ab cd", spaced = "ab cd ";
  clip.SetText(&bare, 0);
  ASSERT_EQ(clip.frameCount, 1);
  ExpectSamePixels(*clip.frames[0], *Reference(style, 300, 60, {{"ab", 0, 0}}), "last word dropped");
  clip.Clear();
  clip.SetText(&spaced, 0);
  ASSERT_EQ(clip.frameCount, 1);
  ExpectSamePixels(*clip.frames[0], *Reference(style, 300, 60, {{"ab", 0, 0}, {"cd", ab + space, 0}}),
                   "both words");
}

// Width fits "Violet " plus the 10 margin and 2 spare, height one line plus 2, so each of the four
// words takes its own page and the clip is expected to run through them.
TEST_F(TextClipTest, ClipTextPagesItselfAndJustifiesLayoutFour) {
  AClipText clip(false, 0, 0, 0, 0, nullptr, 0);
  clip.font = RowStyle();
  const int line = LineHeight(clip.font);
  clip.width = 10 + TextWidth(clip.font, "Violet ") + 2;
  clip.height = line + 2;
  std::string words = "Amber Violet Amber Violet ";
  clip.SetText(&words, 4);
  EXPECT_EQ(clip.frameCount, 4);
  EXPECT_EQ(clip.stopped, 0);
}

}  // namespace
