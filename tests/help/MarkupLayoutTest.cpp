// The line layout over a table of mark-up texts with fixed metrics (a character and a blank 4 px,
// cells 16 high at 12 points): line records, items, tags, and texts that must still end.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/help/MarkupLayout.h"
#include "clip/ClipFixtures.h"
#include "help/MarkupFixtures.h"

namespace {

using fixtures::DescribeLines;
using fixtures::MarkupClip;

// Builds a string of count copies of letter, so Repeat("a", 3) gives "aaa"; a count of zero or
// less gives the empty string.
std::string Repeat(const std::string& letter, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += letter;
  return out;
}
// Joins count copies of word with single blanks and no blank at either end, so Words("ab", 3)
// gives "ab ab ab". The expected lines also use it to build runs of item descriptions such as
// "a*7(28) a*7(28)".
std::string Words(const std::string& word, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + word;
  return out;
}

// A picture to register under a name before the text is laid out, so that the text's pic tags can
// find it.
struct Picture {
  const char* name;
  int w, h;
};

// One table row. The clip width and the alignment go to the clip and to AddText. Each expected
// string has the DescribeLine form "w h al vp ap in g: items".
struct LayoutCase {
  const char* name;
  int width;
  int alignment;
  std::vector<Picture> pictures;
  std::string text;
  std::vector<std::string> lines;
};

// gtest prints a parameter with this in failure messages and test listings; printing only the name
// keeps long texts out of them.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class MarkupLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

// The clip gets its default height of 200. Pictures are registered before AddText because pic tags
// look them up as they are read. The text replaces any lines, and every line record and item must
// match the row.
TEST_P(MarkupLayoutTable, LaysOutAsExpected) {
  const LayoutCase& c = GetParam();
  MarkupClip m(c.width);
  for (const Picture& p : c.pictures) m.AddPicture(p.name, p.w, p.h);
  m.clip->AddText(c.text, c.alignment, false);
  EXPECT_EQ(DescribeLines(*m.clip), c.lines);
}

// At 12 points each of these ten-letter words is 10 × 4 = 40 px wide.
const std::string a10 = Repeat("a", 10), b10 = Repeat("b", 10), c10 = Repeat("c", 10);

// At 12 points a character is 4 px and a cell 16 high; at 24 points "big" is 3 × 8 = 24 px wide
// and 28 high. In WorkedExample a*10 and b*10 fill 40 + 4 + 40 = 84 of 100 px, and c*10 would need
// 128, so it wraps. The full line's gap grows to 16, while the last line keeps the 4 px blank. A
// text that starts with a tag gets an empty first item, ""(0). A picture that floats gives the
// later lines an indent, as the in105 in FloatingPicture shows.
INSTANTIATE_TEST_SUITE_P(
    Samples, MarkupLayoutTable,
    ::testing::Values(
        LayoutCase{"WorkedExample", 100, 0, {}, a10 + " " + b10 + " " + c10 + " ddddd",
                   {"w88 h16 al0 vp2 ap0 in0 g16: a*10(40) b*10(40)", "w68 h16 al0 vp2 ap0 in0 g4: c*10(40) d*5(20)"}},
        LayoutCase{"Break", 100, 0, {}, "a<br>b",
                   {"w8 h16 al0 vp2 ap0 in0 g4: a(4)", "w8 h16 al0 vp2 ap0 in0 g4: b(4)"}},
        LayoutCase{"TwoBreaksLeaveAnEmptyItem", 100, 0, {}, "a<br><BR>b",
                   {"w8 h16 al0 vp2 ap0 in0 g4: a(4)", "w4 h16 al0 vp2 ap0 in0 g4: \"\"(0)",
                    "w8 h16 al0 vp2 ap0 in0 g4: b(4)"}},
        LayoutCase{"EmptyParagraphMakesNoLine", 100, 0, {}, "a\n\nb",
                   {"w8 h16 al0 vp2 ap0 in0 g4: a(4)", "w8 h16 al0 vp2 ap0 in0 g4: b(4)"}},
        LayoutCase{"LoneOpeningBracket", 100, 0, {}, "x<y", {"w20 h16 al0 vp2 ap0 in0 g4: x(4) <y(8)"}},
        LayoutCase{"LoneClosingBracket", 100, 0, {}, "a>b", {"w20 h16 al0 vp2 ap0 in0 g4: a>(8) b(4)"}},
        LayoutCase{"DoubleBracketIsAWord", 100, 0, {}, "<<b>", {"w24 h16 al0 vp2 ap0 in0 g4: \"\"(0) <<b>(16)"}},
        LayoutCase{"UnknownAndUnclosedTagsAreWords", 100, 0, {}, "<blink>x <b",
                   {"w56 h16 al0 vp2 ap0 in0 g4: \"\"(0) <blink>(28) x(4) <b(8)"}},
        LayoutCase{"FontSize", 100, 0, {}, "<font_size_24>big</font_size> small",
                   {"w60 h28 al0 vp2 ap0 in0 g4: \"\"(0) big(24) small(20)"}},
        LayoutCase{"FontSizesOutOfRangeChangeNothing", 100, 0, {},
                   "<font_size_0>a <font_size_-5>b <font_size_99999>c <font_size_>d <FONT_SIZE_x>e",
                   {"w44 h16 al0 vp2 ap0 in0 g4: \"\"(0) a(4) b(4) c(4) d(4) e(4)"}},
        LayoutCase{"TabItem", 100, 0, {}, "a <tab>b", {"w40 h16 al0 vp2 ap0 in0 g4: a(4) TAB(20) b(4)"}},
        LayoutCase{"TabInsideAWord", 100, 0, {}, "a<Tab>b", {"w20 h16 al0 vp2 ap0 in0 g4: a\t(8) b(4)"}},
        LayoutCase{"TabByteInsideAWord", 100, 0, {}, "a\tb", {"w20 h16 al0 vp2 ap0 in0 g4: a\t(8) b(4)"}},
        LayoutCase{"UnregisteredPicture", 100, 0, {}, "<pic_up_nope>",
                   {"w68 h16 al0 vp2 ap0 in0 g4: \"\"(0) NO_SUCH_PICTURE(60)"}},
        LayoutCase{"AddTagWithoutPathRegistersNothing", 100, 0, {}, "<add_jpeg_logo>x <pic_up_logo>",
                   {"w76 h16 al0 vp2 ap0 in0 g4: \"\"(0) x(4) NO_SUCH_PICTURE(60)"}},
        LayoutCase{"FloatingPicture", 300, 0, {{"p", 100, 60}},
                   Words("aaaaaaa", 9) + " <pic_up_p> " + Words("bbbbbbb", 12),
                   {"w288 h16 al0 vp2 ap0 in0 g5: " + Words("a*7(28)", 9),
                    "w301 h16 al0 vp0 ap0 in0 g4: PIC p(100) " + Words("b*7(28)", 6),
                    "w297 h16 al0 vp0 ap0 in105 g4: " + Words("b*7(28)", 6)}},
        LayoutCase{"PictureAfterTheEmptyItemDoesNotFloat", 300, 0, {{"p", 100, 60}}, "<pic_down_p> word",
                   {"w128 h60 al0 vp1 ap0 in0 g4: \"\"(0) PIC p(100) word(16)"}},
        LayoutCase{"SmallPictureAlignedInATallLine", 100, 0, {{"q", 10, 10}}, "<font_size_24>BIG <pic_center_q>",
                   {"w54 h28 al0 vp2 ap1 in0 g8: \"\"(0) BIG(24) PIC q(10)"}},
        LayoutCase{"CentreTagAppliesToTheWholeLine", 100, 0, {}, "aaa <center>bbb",
                   {"w32 h16 al2 vp2 ap0 in0 g4: aaa(12) bbb(12)"}},
        LayoutCase{"WrappedCentredLinesKeepNaturalSpacing", 100, 2, {}, a10 + " " + b10 + " " + c10 + " ddddd",
                   {"w88 h16 al2 vp2 ap0 in0 g4: a*10(40) b*10(40)", "w68 h16 al2 vp2 ap0 in0 g4: c*10(40) d*5(20)"}},
        LayoutCase{"NoWrapLineBrokenByAPictureKeepsNaturalSpacing", 100, 3, {{"p", 50, 10}},
                   Words("aaaaaaa", 4) + " <pic_up_p> z",
                   {"w128 h16 al3 vp2 ap0 in0 g4: " + Words("a*7(28)", 4),
                    "w67 h16 al3 vp0 ap1 in0 g4: PIC p(50) z(4)"}},
        LayoutCase{"NoWrapStaysOneLine", 100, 3, {}, Words("aaaaaaa", 30),
                   {"w960 h16 al3 vp2 ap0 in0 g4: " + Words("a*7(28)", 30)}},
        LayoutCase{"OverWideWordStandsAlone", 100, 0, {}, "aa " + Repeat("x", 60) + " bb",
                   {"w12 h16 al0 vp2 ap0 in0 g92: aa(8)", "w240 h16 al0 vp2 ap0 in0 g4: x*60(240)",
                    "w12 h16 al0 vp2 ap0 in0 g4: bb(8)"}},
        // Unlike a line without items in front of it, which would hide the rest of the text.
        LayoutCase{"OverWideWordFirstInAParagraph", 100, 0, {}, Repeat("x", 60) + " bb",
                   {"w240 h16 al0 vp2 ap0 in0 g4: x*60(240)", "w12 h16 al0 vp2 ap0 in0 g4: bb(8)"}},
        // A word that cannot fit beside a floating picture goes below it: an empty line takes up
        // what the lines beside it leave of the picture's height, and the paragraph goes on at
        // full width.
        LayoutCase{"WordTooWideBesideAFloat", 100, 0, {{"p", 50, 20}},
                   Repeat("a", 24) + " <pic_up_p> " + Repeat("b", 12),
                   {"w100 h16 al0 vp2 ap0 in0 g4: a*24(96)", "w59 h16 al0 vp0 ap0 in0 g45: PIC p(50)",
                    "w0 h0 al0 vp0 ap0 in0 g4: \"\"(0)", "w52 h16 al0 vp0 ap0 in0 g4: b*12(48)"}},
        LayoutCase{"WordBelowATallFloat", 100, 0, {{"p", 50, 60}},
                   Repeat("a", 24) + " <pic_up_p> bb " + Repeat("c", 12) + " dd",
                   {"w100 h16 al0 vp2 ap0 in0 g4: a*24(96)", "w71 h16 al0 vp0 ap0 in0 g33: PIC p(50) bb(8)",
                    "w0 h40 al0 vp0 ap0 in0 g4: \"\"(0)", "w64 h16 al0 vp0 ap0 in0 g4: c*12(48) dd(8)"}},
        // A picture that cannot fit beside the one floating before it floats below it in turn.
        LayoutCase{"PictureBelowAFloat", 100, 0, {{"p", 50, 20}, {"q", 48, 10}},
                   Repeat("a", 24) + " <pic_up_p> <pic_up_q> z",
                   {"w100 h16 al0 vp2 ap0 in0 g4: a*24(96)", "w59 h16 al0 vp0 ap0 in0 g45: PIC p(50)",
                    "w0 h0 al0 vp0 ap1 in0 g4: \"\"(0)", "w65 h16 al0 vp0 ap1 in0 g4: PIC q(48) z(4)"}},
        // No room beside the picture: it does not float and stands alone at its own height.
        LayoutCase{"PictureTooWideToFloat", 100, 0, {{"p", 97, 20}}, "aaa aaa aaa <pic_up_p> z",
                   {"w48 h16 al0 vp2 ap0 in0 g30: aaa(12) aaa(12) aaa(12)",
                    "w97 h20 al0 vp0 ap0 in0 g4: PIC p(97)", "w8 h16 al0 vp0 ap0 in0 g4: z(4)"}},
        // A picture as wide as the clip is put back as itself, not as its bare name.
        LayoutCase{"FullWidthPictureKeepsItsReference", 100, 0, {{"p", 100, 20}}, "aaa <pic_up_p> z",
                   {"w16 h16 al0 vp0 ap0 in0 g88: aaa(12)", "w100 h20 al0 vp0 ap0 in0 g4: PIC p(100)",
                    "w8 h16 al0 vp0 ap0 in0 g4: z(4)"}},
        LayoutCase{"WiderPictureFirstOnALaterLine", 100, 0, {{"p", 150, 20}}, Repeat("a", 24) + " <pic_up_p> z",
                   {"w100 h16 al0 vp2 ap0 in0 g4: a*24(96)", "w150 h20 al0 vp0 ap0 in0 g4: PIC p(150)",
                    "w8 h16 al0 vp0 ap0 in0 g4: z(4)"}},
        LayoutCase{"WiderPictureAfterTheEmptyItem", 100, 0, {{"p", 150, 20}}, "<pic_up_p> z",
                   {"w4 h16 al0 vp0 ap0 in0 g100: \"\"(0)", "w150 h20 al0 vp0 ap0 in0 g4: PIC p(150)",
                    "w8 h16 al0 vp0 ap0 in0 g4: z(4)"}},
        LayoutCase{"ClipOfNoWidth", 0, 0, {}, "ab cd",
                   {"w8 h16 al0 vp2 ap0 in0 g4: ab(8)", "w8 h16 al0 vp2 ap0 in0 g4: cd(8)"}},
        // No room at all beside the picture: the words go below it, which its own line already is.
        LayoutCase{"FloatIndentAsWideAsTheClip", 30, 0, {{"p", 25, 10}}, "aaaaaa <pic_up_p> b c",
                   {"w28 h16 al0 vp2 ap0 in0 g6: a*6(24)", "w34 h16 al0 vp0 ap1 in0 g0: PIC p(25)",
                    "w16 h16 al0 vp0 ap1 in0 g4: b(4) c(4)"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Drawn, every word of a paragraph with a floating picture lies inside the box and off the picture.
TEST(MarkupLayout, WordsBesideAFloatStayInsideTheBoxAndOffThePicture) {
  // words is the number of non-empty texts the drawing must record: every word of the paragraph,
  // and no more.
  struct Case {
    const char* name;
    int width;
    Picture picture;
    std::string text;
    size_t words;
  } cases[] = {
      {"a 48 px word beside a 50 px picture in 100 px", 100, {"p", 50, 20},
       Repeat("a", 24) + " <pic_up_p> " + Repeat("b", 12), 2},
      {"a 25 px picture in 30 px", 30, {"p", 25, 10}, "aaaaaa <pic_up_p> b c", 3},
      {"a long word after short ones beside a tall picture", 100, {"p", 50, 60},
       Repeat("a", 24) + " <pic_up_p> bb cc " + Repeat("d", 12) + " e", 5},
      {"a centred picture", 100, {"p", 50, 30}, Repeat("a", 24) + " <pic_center_p> bb " + Repeat("d", 12), 3},
  };
  // The clip is 300 high so that every line and the picture fit in it. Render fills both the
  // canvas and services.drawn.
  for (const Case& c : cases) {
    MarkupClip m(c.width, 300);
    m.AddPicture(c.picture.name, c.picture.w, c.picture.h);
    m.clip->AddText(c.text, 0, false);
    m.clip->Render(0, false);
    // Where the picture landed on the canvas.
    int left = c.width, top = 300, right = -1, bottom = -1;
    // Only registered pictures are filled with 0x00FF00, so the bounding box of that colour is
    // where the picture landed. The starting values let any hit shrink them. If nothing is found,
    // right stays at -1 and the size check below fails.
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < c.width; ++x)
        if (fixtures::PixelAt(m.clip->canvas, x, y) == 0x00FF00) {
          left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
    // The box must be exactly the picture's size, so it was drawn whole and was not clipped or
    // drawn twice apart.
    ASSERT_EQ(right - left + 1, c.picture.w) << c.name;
    ASSERT_EQ(bottom - top + 1, c.picture.h) << c.name;
    // Each recorded draw is checked against the box, and the clip's edges, with the fake metrics.
    size_t words = 0;
    for (const auto& d : m.services.drawn) {
      // The empty item draws an empty text, which takes no room and is not counted as a word.
      if (d.text.empty()) continue;
      ++words;
      // The fake Measure at 12 points gives 12 / 3 = 4 px a character and 12 + 4 = 16 px of
      // height; every text here is plain 12-point.
      const int w = static_cast<int>(d.text.size()) * 4, h = 16;
      EXPECT_GE(d.x, 0) << c.name << ": " << d.text;
      EXPECT_LE(d.x + w, c.width) << c.name << ": " << d.text << " cut at the right edge";
      // The word's box is half-open, while right and bottom are the last picture pixels,
      // inclusive. The two boxes meet when each one starts at or before the other's last pixel.
      const bool overlaps = d.x <= right && left < d.x + w && d.y <= bottom && top < d.y + h;
      EXPECT_FALSE(overlaps) << c.name << ": " << d.text << " drawn over the picture";
    }
    // A missing word would pass the position checks, so the count catches words that were dropped.
    EXPECT_EQ(words, c.words) << c.name;
  }
}

// "a b" fits one 100 px line. Appending an empty text, or one of only a blank, adds no line.
// Replacing with either one removes every line.
TEST(MarkupLayout, EmptyTextClearsOrKeepsTheLines) {
  for (const char* empty : {"", " "}) {
    MarkupClip m(100);
    m.clip->AddText("a b", 0, false);
    m.clip->AddText(empty, 0, true);
    EXPECT_EQ(m.clip->lines.size(), 1u) << "append keeps the lines";
    m.clip->AddText(empty, 0, false);
    EXPECT_TRUE(m.clip->lines.empty()) << "replacing deletes them";
  }
}

// An appended text starts a new line after the existing ones. A later replace drops both and
// leaves only the new text's line.
TEST(MarkupLayout, AppendAddsAfterTheLinesThere) {
  MarkupClip m(100);
  m.clip->AddText("a", 0, false);
  m.clip->AddText("b", 0, true);
  ASSERT_EQ(m.clip->lines.size(), 2u);
  EXPECT_EQ(m.clip->lines[1]->words[0]->text, "b");
  m.clip->AddText("c", 0, false);
  ASSERT_EQ(m.clip->lines.size(), 1u);
  EXPECT_EQ(m.clip->lines[0]->words[0]->text, "c");
}

// The text starts with a tag, so words[0] is the empty item and the five items are "", bold, it,
// both and on. Tag names match in any case (<B>, </I>). Bold is flag 1, italic 2 and underline 4,
// so "both" carries 2 | 4 = 6. The last <b> is never closed.
TEST(MarkupLayout, StylesOfTheWordsAndWhatTheCallLeavesBehind) {
  MarkupClip m(300);
  m.clip->AddText("<B>bold</b> <i>it <u>both</u></I> <b>on", 0, false);
  const auto& words = m.clip->lines[0]->words;
  ASSERT_EQ(words.size(), 5u);
  EXPECT_EQ(words[1]->text, "bold");
  EXPECT_EQ(words[1]->textStyle.flags, 1);
  EXPECT_EQ(words[1]->shadowStyle.flags, 1);
  EXPECT_EQ(words[2]->textStyle.flags, 2);
  EXPECT_EQ(words[3]->textStyle.flags, 6);
  EXPECT_EQ(words[4]->textStyle.flags, 1);
  // The text style is the caller's again; the shadow style keeps what the tags made of it.
  EXPECT_EQ(m.clip->textStyle.flags, 0);
  // After the call the shadow style still holds flag 1 from the unclosed <b>, while the text style
  // is back to the caller's 0.
  EXPECT_EQ(m.clip->shadowStyle.flags, 1);
}

// The clip starts with flags 3 (bold and italic). The text starts with a word, so words[0] is "a"
// and no empty item is made.
TEST(MarkupLayout, NormalClearsEveryFlag) {
  OFontInfo style = fixtures::PlainStyle();
  style.flags = 3;
  MarkupClip m(300, 200, style);
  m.clip->AddText("a <normal>b", 0, false);
  // "a" keeps the starting flags, <normal> clears every flag for "b", and the clip's text style
  // gets its 3 back after the call.
  EXPECT_EQ(m.clip->lines[0]->words[0]->textStyle.flags, 3);
  EXPECT_EQ(m.clip->lines[0]->words[1]->textStyle.flags, 0);
  EXPECT_EQ(m.clip->textStyle.flags, 3);
}

// </font_size> goes back to the 12 points the call started with, not to the 20 in force before
// <font_size_30>. The shadow style follows each size change.
TEST(MarkupLayout, FontSizeReturnsToTheSavedSize) {
  MarkupClip m(300);
  m.clip->AddText("<font_size_20>a <font_size_30>b </font_size>c", 0, false);
  const auto& words = m.clip->lines[0]->words;
  EXPECT_EQ(words[1]->textStyle.pointSize, 20);
  EXPECT_EQ(words[2]->textStyle.pointSize, 30);
  EXPECT_EQ(words[3]->textStyle.pointSize, 12);
  EXPECT_EQ(words[2]->shadowStyle.pointSize, 30);
}

// The leading tags make words[0] the empty item. The first <inverse> swaps text and background
// colours and turns the shadow off. The second one swaps them back, so "b" has the plain colours,
// and the shadow stays off on the clip too.
TEST(MarkupLayout, InverseSwapsColoursAndEndsTheShadow) {
  MarkupClip m(300);
  m.clip->AddText("<sh><inverse>a <inverse>b", 0, false);
  const auto& words = m.clip->lines[0]->words;
  ASSERT_EQ(words.size(), 3u);
  const OFontInfo plain = fixtures::PlainStyle();
  EXPECT_EQ(words[1]->textStyle.textColour, plain.backColour);
  EXPECT_EQ(words[1]->textStyle.backColour, plain.textColour);
  EXPECT_FALSE(words[1]->shadowOn);
  EXPECT_EQ(words[2]->textStyle.textColour, plain.textColour);
  EXPECT_FALSE(words[2]->shadowOn);
  EXPECT_FALSE(m.clip->shadowOn);
}

// The shadow turned on in one call carries over to text appended by the next call, unlike the
// alignment.
TEST(MarkupLayout, ShadowOutlivesTheCall) {
  MarkupClip m(300);
  m.clip->AddText("<sh>x", 0, false);
  m.clip->AddText("y", 0, true);
  ASSERT_EQ(m.clip->lines.size(), 2u);
  EXPECT_TRUE(m.clip->lines[1]->words[0]->shadowOn);
}

// The <left> tag overrides the alignment argument 1, and <justify> overrides 0. Swapping the first
// "al0" in each left record for "al1" must give the justified record, so both wrap and space their
// lines the same way.
TEST(MarkupLayout, LeftAndJustifyDifferOnlyInAlignment) {
  const std::string text = a10 + " " + b10 + " " + c10 + " ddddd";
  MarkupClip left(100), justify(100);
  left.clip->AddText("<left>" + text, 1, false);
  justify.clip->AddText("<justify>" + text, 0, false);
  auto l = DescribeLines(*left.clip), j = DescribeLines(*justify.clip);
  ASSERT_EQ(l.size(), j.size());
  for (size_t i = 0; i < l.size(); ++i) {
    EXPECT_EQ(l[i].replace(l[i].find("al0"), 3, "al1"), j[i]);
  }
}

// <right> holds only for its own call. Appended text starts again from the alignment argument,
// here 0, which the second line shows as AlignLeft.
TEST(MarkupLayout, AlignmentStartsAfreshEachCall) {
  MarkupClip m(100);
  m.clip->AddText("<right>a", 0, false);
  m.clip->AddText("b", 0, true);
  EXPECT_EQ(m.clip->lines[0]->alignment, AlignRight);
  EXPECT_EQ(m.clip->lines[1]->alignment, AlignLeft);
}

// Each test gets a 300 px clip whose fake loader knows pics/logo.jpg as a 30 × 20 picture.
class PictureRegistration : public ::testing::Test {
 protected:
  PictureRegistration() : m(300) { m.services.files["pics/logo.jpg"] = {30, 20}; }
  MarkupClip m;
};

// The second add tag, written in upper case, reuses the same key. It neither reads the file again
// nor makes a second picture, and the pic item takes the picture's 30 px width.
TEST_F(PictureRegistration, RegistersOnceUnderTheKey) {
  m.clip->AddText("<add_jpeg_logo_pics/logo.jpg><ADD_JPEG_logo_pics/logo.jpg><pic_up_logo>", 0, false);
  EXPECT_EQ(m.services.opens["pics/logo.jpg"], 1);
  ASSERT_EQ(m.clip->ownedPictures.size(), 1u);
  EXPECT_EQ(m.clip->pictures.at("logo")->Width(), 30);
  const auto& words = m.clip->lines[0]->words;
  ASSERT_EQ(words.size(), 2u);
  EXPECT_TRUE(words[1]->isPicture);
  EXPECT_EQ(words[1]->text, "logo");
  EXPECT_EQ(words[1]->width, 30);
}

// Tag words match in any case, but keys keep theirs: the picture is under "Logo", so pic_up_logo
// finds nothing and pic_up_Logo finds it.
TEST_F(PictureRegistration, NamesKeepTheirCase) {
  m.clip->AddText("<add_clip_Logo_pics/logo.jpg><pic_up_logo> <pic_up_Logo>", 0, false);
  const auto& words = m.clip->lines[0]->words;
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[1]->text, "NO_SUCH_PICTURE");
  EXPECT_TRUE(words[2]->isPicture);
}

// A missing file, whether read as a JPEG or as a clip, still registers its key, as a 10 × 10
// picture. Its first three bytes, taken lowest first, make 0xFF0000.
TEST_F(PictureRegistration, ReadFailuresGiveTheRedBlock) {
  m.clip->AddText("<add_jpeg_a_pics/missing.jpg><add_clip_b_clp/missing.clp>", 0, false);
  for (const char* key : {"a", "b"}) {
    const OBitmap* picture = m.clip->pictures.at(key);
    ASSERT_EQ(picture->Width(), 10);
    ASSERT_EQ(picture->Height(), 10);
    const unsigned char* p = picture->Pixels();
    EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16, 0xFF0000);
  }
}

// 2048 × 1024 = 2,097,152 pixels, half of the 4 << 20 = 4,194,304 budget. The 600-pixel logo is
// made first, so only one huge picture still fits. File 40 is known to the loader but not tagged,
// so the later append can use it.
TEST_F(PictureRegistration, PicturesShareOnePixelBudgetPastWhichTheyGetTheRedBlock) {
  // 2048 x 1024 is half the budget: two fit, the rest of forty such files do not.
  std::string text = "<add_jpeg_logo_pics/logo.jpg>";
  for (int k = 0; k < 41; ++k) {
    m.services.files["pics/huge" + std::to_string(k) + ".jpg"] = {2048, 1024};
    if (k < 40) text += "<add_jpeg_h" + std::to_string(k) + "_pics/huge" + std::to_string(k) + ".jpg>";
  }
  m.clip->AddText(text, 0, false);
  long long total = 0;
  int large = 0, made = 0;
  // Each huge file is opened once, but only one is made. The limit passed to LoadJpeg turns the
  // rest away before Create, and their keys get the 10 × 10 block.
  for (int k = 0; k < 40; ++k) {
    const OBitmap* picture = m.clip->pictures.at("h" + std::to_string(k));
    total += static_cast<long long>(picture->Width()) * picture->Height();
    made += m.services.made["pics/huge" + std::to_string(k) + ".jpg"];
    EXPECT_EQ(m.services.opens["pics/huge" + std::to_string(k) + ".jpg"], 1) << k;
    if (picture->Width() == 2048) {
      ++large;
    } else {
      EXPECT_EQ(picture->Width(), 10) << k;
    }
  }
  EXPECT_EQ(large, 1) << "the logo took part of the budget";
  EXPECT_EQ(made, 1) << "past the budget a JPEG is judged by its header, not made";
  EXPECT_LE(total, 4LL << 20);
  EXPECT_EQ(m.clip->pictures.at("logo")->Width(), 30);
  // A text appended later shares what the earlier one left.
  m.clip->AddText("<add_jpeg_later_pics/huge40.jpg>", 0, true);
  // The budget spent by the replaced text is not given back by a later append, so this file gets
  // the block too.
  EXPECT_EQ(m.clip->pictures.at("later")->Width(), 10);

  // Forgetting the pictures gives the budget back.
  m.clip->ClearPictures();
  m.clip->AddText("<add_jpeg_h0_pics/huge0.jpg><add_jpeg_h1_pics/huge1.jpg>", 0, false);
  EXPECT_EQ(m.clip->pictures.at("h0")->Width(), 2048);
  EXPECT_EQ(m.clip->pictures.at("h1")->Width(), 2048);
}

// Every key costs a picture and a read, even one naming nothing: one clip registers so many at
// most, and later tags register nothing, as a tag without a path.
TEST_F(PictureRegistration, AClipRegistersAHundredPicturesAtMost) {
  // Every key costs a read and a picture, even for a file that does not exist.
  ASSERT_EQ(kMaxMarkupPictures, 100);
  const auto key = [](int k) { return "m" + std::to_string(k); };
  std::string text;
  // 150 add tags give keys m0 to m149, for files the loader does not know.
  for (int k = 0; k < kMaxMarkupPictures + 50; ++k) text += "<add_jpeg_" + key(k) + "_pics/" + key(k) + ".jpg>";
  // m99 is the last key under the bound, so it holds a failed read's block. m100 is past the bound
  // and was never registered.
  text += "<pic_up_" + key(kMaxMarkupPictures - 1) + "> <pic_up_" + key(kMaxMarkupPictures) + ">";
  m.clip->AddText(text, 0, false);
  EXPECT_EQ(m.clip->pictures.size(), static_cast<size_t>(kMaxMarkupPictures));
  // opens holds one entry for each distinct path tried. Exactly 100 means that no file past the
  // bound was even opened.
  EXPECT_EQ(m.services.opens.size(), static_cast<size_t>(kMaxMarkupPictures)) << "past the bound nothing is read";
  EXPECT_EQ(m.services.opens.count("pics/" + key(kMaxMarkupPictures) + ".jpg"), 0u);
  ASSERT_EQ(m.clip->lines.size(), 1u);
  const auto& words = m.clip->lines[0]->words;
  // The items are the empty item from the leading tag, m99's picture and the NO_SUCH_PICTURE word
  // for m100.
  ASSERT_EQ(words.size(), 3u);
  EXPECT_TRUE(words[1]->isPicture) << "the last registered key is the red block";
  EXPECT_EQ(words[2]->text, "NO_SUCH_PICTURE");

  // With the registry full, an appended add tag registers nothing. After ClearPictures the same
  // tag registers the 30 px logo again.
  m.clip->AddText("<add_jpeg_logo_pics/logo.jpg>", 0, true);
  EXPECT_EQ(m.clip->pictures.count("logo"), 0u) << "nor does an appended text";
  m.clip->ClearPictures();
  m.clip->AddText("<add_jpeg_logo_pics/logo.jpg>", 0, true);
  EXPECT_EQ(m.clip->pictures.at("logo")->Width(), 30);
}

// A clip's pictures are made whole before their size is known, so a large clip named under many
// keys must not be read again for each of them.
TEST_F(PictureRegistration, AFileNamedUnderManyKeysIsReadOnce) {
  // The 4096 × 4096 clip file is 16,777,216 pixels, far past the budget. LoadClipPicture passes no
  // limit, so the fake makes it whole once.
  m.services.files["clp/huge.clp"] = {4096, 4096};
  m.services.files["pics/logo.jpg"] = {30, 20};
  std::string text;
  for (int k = 0; k < 40; ++k)
    text += "<add_clip_c" + std::to_string(k) + "_clp/huge.clp><add_jpeg_j" + std::to_string(k) + "_pics/logo.jpg>";
  text += "<add_clip_l_pics/logo.jpg>";
  m.clip->AddText(text, 0, false);
  EXPECT_EQ(m.services.made["clp/huge.clp"], 1);
  // Reads are kept by path and by loader: the JPEG read of the logo serves all forty j keys, and
  // the clip-loader read for key l is a second one.
  EXPECT_EQ(m.services.opens["pics/logo.jpg"], 2) << "once as a JPEG, once as a clip";
  for (int k = 0; k < 40; ++k) {
    EXPECT_EQ(m.clip->pictures.at("c" + std::to_string(k))->Width(), 10) << "past the budget: the red block";
    EXPECT_EQ(m.clip->pictures.at("j" + std::to_string(k))->Width(), 30) << "a picture that fits is shown for each key";
  }
}

// An absolute path, or one with a whole ".." part, is never opened, and its key gets the 10 × 10
// block. A backslash path and a part that only starts with ".." are passed to the loader.
TEST_F(PictureRegistration, PathsOutsideTheDataFolderAreNotRead) {
  m.services.files["/etc/logo.jpg"] = {30, 20};
  m.services.files["../logo.jpg"] = {30, 20};
  m.services.files["pics/../../logo.jpg"] = {30, 20};
  m.clip->AddText("<add_jpeg_a_/etc/logo.jpg><add_jpeg_b_../logo.jpg><add_clip_c_pics/../../logo.jpg>"
                  "<add_jpeg_d_pics\\logo.jpg><add_jpeg_e_pics/..logo.jpg>",
                  0, false);
  for (const char* path : {"/etc/logo.jpg", "../logo.jpg", "pics/../../logo.jpg"})
    EXPECT_EQ(m.services.opens.count(path), 0u) << path;
  for (const char* key : {"a", "b", "c"}) EXPECT_EQ(m.clip->pictures.at(key)->Width(), 10) << key;
  EXPECT_EQ(m.services.opens.count("pics\\logo.jpg"), 1u) << "Windows separators are the loader's to mend";
  EXPECT_EQ(m.services.opens.count("pics/..logo.jpg"), 1u) << "only whole \"..\" parts are refused";
}

// The key ends at the first "_" after the tag word, and the rest is the path. So add_jpeg__ gives
// an empty key for pics/logo.jpg, and add_clip_x_ gives key x with an empty path.
TEST_F(PictureRegistration, KeyAndPathEdges) {
  // A path may hold "_", a key cannot; an empty key is a key.
  m.services.files["pics/my_logo.jpg"] = {7, 7};
  m.clip->AddText("<add_jpeg_k_pics/my_logo.jpg><add_jpeg__pics/logo.jpg><add_clip_x_>", 0, false);
  EXPECT_EQ(m.clip->pictures.at("k")->Width(), 7);
  EXPECT_EQ(m.clip->pictures.at("")->Width(), 30);
  EXPECT_EQ(m.clip->pictures.at("x")->Width(), 10) << "an empty path is a failed read";
}

// Only A to Z change. Bytes of 0x80 and above, and the punctuation just outside both letter
// ranges, are left as they are.
TEST(ToLowerCopy, OnlyAsciiLettersChange) {
  EXPECT_EQ(ToLowerCopy("<PIC_Up_X>"), "<pic_up_x>");
  EXPECT_EQ(ToLowerCopy("\xC4\xE4\xFF@[`{"), "\xC4\xE4\xFF@[`{");
}

// Rewrite puts blanks around tags. A break tag becomes a newline with a blank before it. A tab tag
// or a tab byte becomes a tab and then a blank, so the tab stays on the word before it, as
// "a\t(8)" in the table shows.
TEST(MarkupRewrite, TagsAndTabsStandApart) {
  EXPECT_EQ(MarkupLayout::Rewrite("a<b>c"), "a <b> c");
  EXPECT_EQ(MarkupLayout::Rewrite("a<Br>b<TAB>c\td"), "a \nb\t c\t d");
  EXPECT_EQ(MarkupLayout::Rewrite("<<br>"), " <<br> ") << "the byte after a \"<\" starts nothing";
  EXPECT_EQ(MarkupLayout::Rewrite("<>"), " <> ");
  EXPECT_EQ(MarkupLayout::Rewrite("<"), " <");
  EXPECT_EQ(MarkupLayout::Rewrite("<br"), " <br");
}

// Hand-made texts of every kind of trouble: each must end, with no line that draws as nothing.
TEST(MarkupLayout, AnyTextEndsWithItemsOnEveryLine) {
  // These pieces cover long and over-wide words, each picture tag, each alignment and style tag,
  // tiny and large font sizes, and lone brackets. They are joined with no separators, so they run
  // into one another.
  const std::vector<std::string> pieces = {
      "a", "word", Repeat("w", 40), Repeat("x", 200), "<pic_up_p>", "<pic_down_q>", "<pic_center_r>", "<pic_up_s>",
      "<br>", "<tab>", "\t", "<center>", "<right>", "<left_clip>", "<right_clip>", "<justify>",
      "<font_size_40>", "</font_size>", "<font_size_1>", "<b>", "<sh>", "<inverse>", "<", ">", "<<", "\n", " "};
  // This fixed-seed linear congruential generator gives the same texts on every run, so a failure
  // can be repeated. The low bits of such a generator repeat quickly, so they are shifted away.
  uint32_t state = 12345;
  auto next = [&state](uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  // The widths include 0 and 1, the 100 px used above, and widths just around it.
  for (int width : {0, 1, 5, 30, 60, 97, 100, 103, 300}) {
    for (int round = 0; round < 60; ++round) {
      MarkupClip m(width, 100);
      m.AddPicture("p", 50, 20);
      // q is 3 px narrower than the clip, r exactly as wide, and s 40 px wider, so every way a
      // picture can meet the edge is tried.
      m.AddPicture("q", width > 5 ? width - 3 : 1, 40);
      m.AddPicture("r", width, 8);
      m.AddPicture("s", width + 40, 30);
      std::string text;
      // Each text has between 5 and 44 pieces, and the alignment argument is drawn from 0 to 5.
      for (uint32_t k = 0, n = 5 + next(40); k < n; ++k) text += pieces[next(pieces.size())];
      m.clip->AddText(text, static_cast<int>(next(6)), false);
      // A line with no items draws as nothing, so each line must hold at least one item, even for
      // a width of 0.
      for (const auto& line : m.clip->lines) ASSERT_FALSE(line->words.empty()) << width << ": " << text;
      // Rendering must also return, both from the top and with the other argument pair.
      m.clip->Render(0, false);
      m.clip->Render(37, true);
    }
  }
}

}  // namespace
