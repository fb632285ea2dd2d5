// The help screen over the generated data: "help.dat" laid out whole, the keys and the Play
// button, every opening at the top; and a missing, damaged or hand-made help file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "clip/ClipFixtures.h"
#include "dialogs/help/AFileView.h"
#include "dialogs/help/AHelpScreen.h"
#include "dialogs/help/AScrollText.h"
#include "engine/clip/OClipButton.h"
#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "screen/ScreenFixtures.h"
#include "support/TestData.h"

namespace {

// The screen under the help: it records what the help handed back.
class Opener : public OEngine {
 public:
  explicit Opener(OWindow* window) : OEngine(window, 0, 0, 800, 600) {}
  void OnChildClosed(OEngine*, int result) override { results.push_back(result); }
  std::vector<int> results;
};

std::string Words(const AScrollText& text) {
  std::string out;
  for (const auto& line : text.lines)
    for (const auto& word : line->words) out += (word->isPicture ? "[" + word->text + "]" : word->text) + " ";
  return out;
}

// Ink pixels of the canvas in the rows of lines that the clip's top or bottom edge cuts, with
// the text drawn from pixel offset position: none when only whole lines show.
int InkOfCutLines(const AScrollText& text, int position) {
  const OBitmap& canvas = *text.canvas;
  int ink = 0;
  long long top = -position;
  for (const auto& line : text.lines) {
    const long long bottom = top + line->height + text.lineGap;
    if ((top < 0 && bottom > 0) || (top < text.height && bottom > text.height)) {
      for (long long y = std::max(0LL, top); y < std::min<long long>(bottom, text.height); ++y)
        for (int x = 0; x < text.width; ++x)
          if (fixtures::PixelAt(&canvas, x, static_cast<int>(y)) != text.textStyle.backColour) ++ink;
    }
    top = bottom;
  }
  return ink;
}

bool IsLineTop(const AScrollText& text, int position) {
  long long top = 0;
  for (const auto& line : text.lines) {
    if (top == position) return true;
    top += line->height + text.lineGap;
  }
  return false;
}

class HelpScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testsupport::UseGeneratedData());
    currentScreen = nullptr;
    opener = std::make_unique<Opener>(&host.window);
    opener->Show(&currentScreen);
    help = std::make_unique<AHelpScreen>(&host.window, 70, 52, 678, 498);
    help->Init();
    help->backgroundColour = 0x607DFF;
  }
  void TearDown() override {
    help.reset();
    opener.reset();
    currentScreen = nullptr;
    vortaline::SetDataDirectory(".");
  }
  AScrollText& Text() { return *help->textView->text; }
  // A press and release at a point of the screen, in window coordinates, as the main window sends.
  void Click(int x, int y) {
    host.backend.cursorX = x;
    host.backend.cursorY = y;
    currentScreen->OnMouseDown(x, y);
    currentScreen->OnMouseUp(x, y);
  }

  fixtures::HeadlessWindow host;
  std::unique_ptr<Opener> opener;
  std::unique_ptr<AHelpScreen> help;
};

TEST_F(HelpScreenTest, TheGeneratedHelpIsLaidOutWhole) {
  const AScrollText& text = Text();
  ASSERT_GT(text.lines.size(), 40u);
  const std::string words = Words(text);
  EXPECT_EQ(words.find("NO_SUCH_PICTURE"), std::string::npos);
  EXPECT_EQ(words.find("Invalid"), std::string::npos);
  EXPECT_NE(words.find("Vortaline"), std::string::npos);
  EXPECT_NE(words.find("[k7]"), std::string::npos);
  // The table has one name on every screen, and the help says what a closed game keeps.
  EXPECT_EQ(words.find("High"), std::string::npos);
  EXPECT_NE(words.find("Autosave"), std::string::npos);
  for (const auto& line : text.lines) EXPECT_FALSE(line->words.empty());
  // Every picture the text registers was read: none is the red block of a failed read.
  ASSERT_FALSE(text.pictures.empty());
  for (const auto& [name, picture] : text.pictures)
    EXPECT_FALSE(picture->Width() == 10 && picture->Height() == 10) << name;
  EXPECT_GT(text.TotalHeight(), text.height);
  EXPECT_GT(text.width, 500);
  EXPECT_EQ(text.textStyle.textColour, 0xC1F6FF);
  EXPECT_TRUE(text.shadowOn);
}

TEST_F(HelpScreenTest, PlacesItsButtonsAndBackground) {
  ASSERT_NE(help->playButton, nullptr);
  EXPECT_EQ(help->okButton, help->playButton);
  EXPECT_EQ(help->cancelButton, nullptr);
  EXPECT_GT(help->playButton->width, 0);
  EXPECT_EQ(help->playButton->x, (678 - help->playButton->width) / 2);
  EXPECT_EQ(help->playButton->y, 498 - help->playButton->height - 10);
  EXPECT_TRUE(help->playButton->pixelHitTest);
  EXPECT_EQ(help->backgroundClip->z, 33);
  EXPECT_EQ(help->textView->scrollStep, 15);
  EXPECT_TRUE(help->textView->pixelMode);
  EXPECT_EQ(help->textView->width, 630);
}

TEST_F(HelpScreenTest, KeysScrollPagesAndClose) {
  help->Show(&currentScreen);
  ASSERT_EQ(currentScreen, help.get());
  const int page = Text().height;
  for (int vk : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_SPACE}) {
    help->OnKeyDown(vk, 0);
    help->OnTick(10);
  }
  EXPECT_EQ(help->textView->position, 0) << "the arrows do not scroll the help";
  help->OnKeyDown(VK_NEXT, 0);
  const int second = help->textView->position;
  EXPECT_GT(second, page / 2);
  EXPECT_LE(second, page);
  help->OnKeyDown(VK_NEXT, 0);
  EXPECT_GT(help->textView->position, second);
  help->OnKeyDown(VK_PRIOR, 0);
  EXPECT_LE(help->textView->position, second) << "a page up shows the line above the old top";
  help->OnKeyDown(VK_ESCAPE, 0);
  EXPECT_EQ(currentScreen, opener.get());
  // Every opening starts at the top.
  help->Show(&currentScreen);
  EXPECT_EQ(help->textView->position, 0);
  help->OnKeyDown(VK_RETURN, 0);
  EXPECT_EQ(currentScreen, opener.get());
  EXPECT_EQ(opener->results, (std::vector<int>{1, 0}));
}

TEST_F(HelpScreenTest, ScrollButtonsAndPlay) {
  help->Show(&currentScreen);
  ATextBox& box = *help->textView;
  const int downX = help->originX + static_cast<int>(box.downButton->x) + box.downButton->width / 2;
  const int downY = help->originY + static_cast<int>(box.downButton->y) + box.downButton->height / 2;
  host.backend.cursorX = downX;
  host.backend.cursorY = downY;
  help->OnMouseDown(downX, downY);
  help->OnTick(10);
  help->OnTick(10);
  EXPECT_EQ(box.position, 30) << "15 px a tick while held";
  help->OnMouseUp(downX, downY);
  // The completed click adds one step, and the text let go rests on the next line top.
  const int rest = box.position;
  EXPECT_GE(rest, 45);
  EXPECT_TRUE(IsLineTop(Text(), rest)) << rest;
  EXPECT_EQ(InkOfCutLines(Text(), rest), 0);
  help->OnTick(10);
  EXPECT_EQ(box.position, rest);
  const int playX = help->originX + static_cast<int>(help->playButton->x) + help->playButton->width / 2;
  const int playY = help->originY + static_cast<int>(help->playButton->y) + help->playButton->height / 2;
  Click(playX, playY);
  EXPECT_EQ(currentScreen, opener.get());
  EXPECT_EQ(opener->results, (std::vector<int>{0}));
}

// With the text at its top the slider's first row is the last row of the up arrow's box: that row
// shows the slider, drawn over the arrow, and a press there picks the slider up (the arrow could
// not move the text anyway). On every point of the rows around it, for a move, a press, a drag
// and a release, one control lights and it is the one the release fires.
TEST_F(HelpScreenTest, WhereTheUpArrowMeetsTheSliderThePressPicksUpTheSlider) {
  help->Show(&currentScreen);
  ATextBox& box = *help->textView;
  OClipButton* up = box.upButton;
  OClipButton* slider = box.slider;
  ASSERT_EQ(int(slider->y), int(up->y) + up->height) << "the arrow and the slider no longer share a row";
  const std::vector<OClipButton*> bar = {up, box.downButton, slider};
  auto lit = [&] {
    std::vector<OClipButton*> on;
    for (OClipButton* b : bar)
      if (b->sequenceIndex != 0) on.push_back(b);
    return on;
  };
  auto fired = [&] {  // the one control a release leaves armed is the one it fired
    std::vector<OClipButton*> on;
    for (OClipButton* b : bar)
      if (b->armed) on.push_back(b);
    return on;
  };
  auto only = [](OClipButton* b) { return b ? std::vector<OClipButton*>{b} : std::vector<OClipButton*>{}; };
  const int ox = help->originX, oy = help->originY;
  const int shared = int(slider->y);
  const int left = std::min(int(up->x), int(slider->x)) - 1;
  const int right = std::max(int(up->x) + up->width, int(slider->x) + slider->width) + 1;
  auto at = [&](int x, int y) {
    host.backend.cursorX = ox + x;
    host.backend.cursorY = oy + y;
  };
  struct Start {
    const char* name;
    OClipButton* button;
    int x, y;
  };
  const Start starts[] = {{"the arrow", up, int(up->x) + up->width / 2, int(up->y) + up->height / 2},
                          {"the slider", slider, int(slider->x) + slider->width / 2, shared + slider->height / 2},
                          {"nowhere", nullptr, 5, 5}};
  for (int y = shared - 2; y <= shared + 2; ++y) {
    for (int x = left; x <= right; ++x) {
      SCOPED_TRACE(testing::Message() << "column " << x << ", row " << y);
      ASSERT_EQ(box.position, 0);
      ASSERT_EQ(int(slider->y), shared);
      OClipButton* owner = slider->InsideBox(x, y) ? slider : up->InsideBox(x, y) ? up : nullptr;
      at(x, y);
      EXPECT_EQ(help->OnMouseMove(ox + x, oy + y), owner);
      EXPECT_EQ(lit(), only(owner)) << "hover";
      EXPECT_EQ(help->OnMouseDown(ox + x, oy + y), owner);
      EXPECT_EQ(lit(), only(owner)) << "pressed";
      EXPECT_EQ(box.dragging, owner == slider) << "the slider is not picked up";
      EXPECT_EQ(box.scrollMode, owner == up ? 1 : 0) << "the arrow does not scroll";
      help->OnMouseUp(ox + x, oy + y);
      EXPECT_EQ(fired(), only(owner)) << "click";
      EXPECT_FALSE(box.dragging);
      for (const Start& start : starts) {
        SCOPED_TRACE(testing::Message() << "dragged from " << start.name);
        at(start.x, start.y);
        help->OnMouseMove(ox + start.x, oy + start.y);
        help->OnMouseDown(ox + start.x, oy + start.y);
        at(x, y);
        help->OnMouseMove(ox + x, oy + y);
        OClipButton* held = start.button && start.button->InsideBox(x, y) ? start.button : nullptr;
        EXPECT_EQ(lit(), only(held)) << "dragged";
        help->OnMouseUp(ox + x, oy + y);
        EXPECT_EQ(fired(), only(held)) << "released";
      }
    }
  }
}

// Wherever the help text comes to rest (the first page, every page down to the end and back,
// a dropped slider, the last page) its clip shows whole lines only.
TEST_F(HelpScreenTest, TextAtRestShowsWholeLinesOnly) {
  help->Show(&currentScreen);
  ATextBox& box = *help->textView;
  const AScrollText& text = Text();
  std::vector<int> rests;
  auto expectWhole = [&](const char* where) {
    rests.push_back(box.position);
    EXPECT_TRUE(IsLineTop(text, box.position)) << where << " at " << box.position;
    EXPECT_EQ(InkOfCutLines(text, box.position), 0) << where << " at " << box.position;
  };
  expectWhole("first page");
  for (int page = 0; page < 30; ++page) {
    const int before = box.position;
    help->OnKeyDown(VK_NEXT, 0);
    if (box.position == before) break;
    expectWhole("page down");
  }
  ASSERT_GT(rests.size(), 4u);
  EXPECT_LE(text.TotalHeight() - box.position, text.height) << "the last page shows the end";
  while (box.position > 0) {
    const int before = box.position;
    help->OnKeyDown(VK_PRIOR, 0);
    ASSERT_LT(box.position, before);
    expectWhole("page up");
  }
  // The slider dragged to a third of its range and dropped, then to the bottom.
  const int sliderX = help->originX + static_cast<int>(box.slider->x) + box.slider->width / 2;
  const int top = static_cast<int>(box.upButton->y) + box.upButton->height;
  const int range = static_cast<int>(box.downButton->y) - top - box.slider->height;
  for (int y : {top + range / 3, top + range + 50}) {
    const int grabY = help->originY + static_cast<int>(box.slider->y) + box.slider->height / 2;
    host.backend.cursorX = sliderX;
    host.backend.cursorY = grabY;
    help->OnMouseDown(sliderX, grabY);
    ASSERT_TRUE(box.dragging);
    host.backend.cursorY = help->originY + y;
    help->OnTick(10);
    help->OnMouseUp(sliderX, help->originY + y);
    ASSERT_FALSE(box.dragging);
    expectWhole("dropped slider");
  }
  EXPECT_LE(text.TotalHeight() - box.position, text.height) << "the bottom of the range shows the end";
}

// The help's pages: a page down and back up walk the same pages, none opens with an empty line,
// and no heading stands at a page's foot with its text on the next page.
TEST_F(HelpScreenTest, PagesDownAndUpAreTheSameAndKeepHeadingsWithTheirText) {
  help->Show(&currentScreen);
  ATextBox& box = *help->textView;
  const AScrollText& text = Text();
  std::vector<long long> tops{0};
  for (const auto& line : text.lines) tops.push_back(tops.back() + line->height + text.lineGap);
  auto lineAt = [&](long long top) { return std::find(tops.begin(), tops.end(), top) - tops.begin(); };
  auto words = [&](size_t k) {
    std::string out;
    for (const auto& word : text.lines[k]->words) out += word->text;
    return out;
  };
  // What each page shows below the place where the next one starts.
  auto inkFrom = [&](long long y) {
    int ink = 0;
    for (; y < text.height; ++y)
      for (int x = 0; x < text.width; ++x)
        ink += fixtures::PixelAt(text.canvas, x, static_cast<int>(y)) != text.textStyle.backColour;
    return ink;
  };
  std::vector<int> down{0};
  for (int page = 0; page < 30; ++page) {
    help->OnKeyDown(VK_NEXT, 0);
    if (box.position == down.back()) break;
    down.push_back(box.position);
  }
  ASSERT_GE(down.size(), 4u);
  std::vector<int> up{box.position};
  while (box.position > 0 && up.size() < 30) {
    help->OnKeyDown(VK_PRIOR, 0);
    up.push_back(box.position);
  }
  EXPECT_EQ(std::vector<int>(up.rbegin(), up.rend()), down);
  for (size_t p = 0; p + 1 < down.size(); ++p) {
    box.ScrollTo(down[p]);
    EXPECT_EQ(inkFrom(down[p + 1] - down[p]), 0) << "page " << p << " shows what the next one opens with";
  }
  for (size_t p = 1; p < down.size(); ++p) {
    const size_t first = static_cast<size_t>(lineAt(down[p]));
    ASSERT_LT(first, text.lines.size()) << down[p];
    EXPECT_FALSE(words(first).empty()) << "page " << p << " opens with an empty line";
    // The line above a page's first is the foot of the page before, or not shown there.
    const std::string foot = words(first - 1);
    for (const char* heading : {"Keys", "Thegames", "Scoring", "Levelsandoptions", "Top10"})
      EXPECT_NE(foot, heading) << "page " << p << " opens under its heading";
  }
}

// Where the help text can stand: its line tops, the pages Page Down finds from the top, and which
// lines the text shows whole from a place.
class HelpPages : public HelpScreenTest {
 protected:
  void SetUp() override {
    HelpScreenTest::SetUp();
    help->Show(&currentScreen);
    const AScrollText& text = Text();
    tops.push_back(0);
    for (const auto& line : text.lines) tops.push_back(tops.back() + line->height + text.lineGap);
    pages.push_back(0);
    for (int page = 0; page < 30; ++page) {
      help->OnKeyDown(VK_NEXT, 0);
      if (Box().position == pages.back()) break;
      pages.push_back(Box().position);
    }
  }
  ATextBox& Box() { return *help->textView; }
  size_t LineAt(long long top) const { return std::find(tops.begin(), tops.end(), top) - tops.begin(); }
  bool Blank(size_t k) {
    for (const auto& word : Text().lines[k]->words)
      if (word->isPicture || !word->text.empty()) return false;
    return true;
  }
  // The first line from `from` on, down to `to`, that the text standing at `from` does not show
  // whole; `to` when there is none. Empty lines show nothing to miss.
  long long FirstUnseen(long long from, long long to) {
    for (size_t k = LineAt(from); k < Text().lines.size() && tops[k] < to; ++k)
      if (tops[k + 1] > from + Text().height && !Blank(k)) return tops[k];
    return to;
  }
  // Where the key takes the text from the line top `from`.
  int Turn(long long from, int key) {
    Box().ScrollTo(static_cast<int>(from));
    EXPECT_EQ(Box().position, from);
    help->OnKeyDown(key, 0);
    return Box().position;
  }
  std::vector<long long> tops;  // every line's top, and the text's height last
  std::vector<int> pages;
};

// From places named by the pages: the line above a page start (one click on the up arrow from
// it), a page start, a line inside a page, the empty line above a page start, the last page. Page
// Down goes to the next page start, the first line not yet shown whole being no nearer; Page Up
// back to the page start above.
TEST_F(HelpPages, PageDownAndUpFromPlacesAroundThePages) {
  ASSERT_GE(pages.size(), 5u);
  // The last line above page p that holds text, and the empty line above it when it has one.
  auto textAbove = [&](size_t p) {
    size_t k = LineAt(pages[p]) - 1;
    while (Blank(k)) --k;
    return tops[k];
  };
  auto blankAbove = [&](size_t p) -> long long {
    const size_t k = LineAt(pages[p]) - 1;
    return Blank(k) ? tops[k] : -1;
  };
  struct Case {
    const char* what;
    long long from;
    int down, up;  // where each key takes the text
  };
  std::vector<Case> cases = {
      {"the top", 0, pages[1], 0},
      {"page 1", pages[1], pages[2], 0},
      {"one click on the up arrow from page 1", tops[LineAt(pages[1]) - 1], pages[1], 0},
      {"a line inside page 1", tops[LineAt(pages[1]) + 3], pages[2], pages[1]},
      {"the last line with text above page 2", textAbove(2), pages[2], pages[1]},
      {"the last page", pages.back(), pages.back(), pages[pages.size() - 2]},
  };
  for (size_t p = 1; p < pages.size(); ++p)
    if (blankAbove(p) >= 0)
      cases.push_back({"the empty line above a page", blankAbove(p), pages[p], pages[p - 1]});
  ASSERT_GT(cases.size(), 7u) << "the help has no page under an empty line";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ", line " << LineAt(c.from) << " at " << c.from);
    const int down = Turn(c.from, VK_NEXT);
    EXPECT_EQ(down, c.down) << "Page Down went to line " << LineAt(down);
    EXPECT_EQ(FirstUnseen(c.from, down), down) << "Page Down passed line " << LineAt(FirstUnseen(c.from, down));
    EXPECT_EQ(Turn(c.from, VK_PRIOR), c.up);
  }
}

// From every line top: Page Down passes no line that the text there did not show whole and goes
// to the first page start below; Page Up goes to the last page start above, whose page shows
// every line down to the old top.
TEST_F(HelpPages, FromAnyLinePagingPassesNoLineUnseen) {
  ASSERT_GE(pages.size(), 5u);
  int tried = 0;
  for (size_t k = 0; k < Text().lines.size() && tops[k] <= pages.back(); ++k) {
    SCOPED_TRACE(testing::Message() << "from line " << k << " at " << tops[k]);
    const int down = Turn(tops[k], VK_NEXT);
    ++tried;
    const auto next = std::upper_bound(pages.begin(), pages.end(), tops[k]);
    EXPECT_EQ(down, next == pages.end() ? pages.back() : *next);
    EXPECT_EQ(FirstUnseen(tops[k], down), down) << "Page Down passed line " << LineAt(FirstUnseen(tops[k], down));
    const int up = Turn(tops[k], VK_PRIOR);
    const auto above = std::lower_bound(pages.begin(), pages.end(), tops[k]);
    EXPECT_EQ(up, above == pages.begin() ? 0 : *(above - 1));
    EXPECT_EQ(FirstUnseen(up, tops[k]), tops[k]) << "Page Up passed line " << LineAt(FirstUnseen(up, tops[k]));
  }
  EXPECT_GE(tried, 40);
}

// Help files other than the generated one, each in a data folder of its own.
class HelpFileTest : public ::testing::Test {
 protected:
  void SetUp() override { vortaline::SetDataDirectory(folder.path); }
  void TearDown() override { vortaline::SetDataDirectory("."); }
  void WriteHelp(const std::string& text) {
    ASSERT_TRUE(vortaline::WriteEncipheredFile(folder.File("help.dat").c_str(), &text, vortaline::kHelpFileKey,
                                               vortaline::kHelpFileKeyLength));
  }
  std::string Shown() {
    AHelpScreen screen(&host.window, 70, 52, 678, 498);
    screen.Init();
    return Words(*screen.textView->text);
  }
  fixtures::HeadlessWindow host;
  fixtures::TempDir folder;
};

TEST_F(HelpFileTest, MissingOrDamagedFileShowsInvalidFile) {
  EXPECT_EQ(Shown(), "Invalid file ");
  WriteHelp("<b>A perfectly good text</b>");
  std::string bytes;
  {
    FILE* f = std::fopen(folder.File("help.dat").c_str(), "r+b");
    ASSERT_TRUE(f);
    std::fseek(f, 3, SEEK_SET);
    int c = std::fgetc(f);
    std::fseek(f, 3, SEEK_SET);
    std::fputc(c ^ 0x20, f);
    std::fclose(f);
  }
  EXPECT_EQ(Shown(), "Invalid file ");
}

// Every word is measured and kept before the game screen shows: a file many times the game's
// help is refused unread.
TEST_F(HelpFileTest, FilesOver128KiBAreRefused) {
  const std::string word = std::string(99, 'w') + " ";
  for (const auto& [bytes, shown] : {std::pair<size_t, bool>{120 << 10, true}, {130 << 10, false}}) {
    std::string text;
    while (text.size() + word.size() <= bytes) text += word;
    WriteHelp(text);
    EXPECT_EQ(Shown() != "Invalid file ", shown) << bytes << " bytes";
  }
}

TEST_F(HelpFileTest, LineBreaksOfTheFileAreBlanks) {
  WriteHelp("a\nb\r\nc<br>d");
  EXPECT_EQ(Shown(), "a b c d ");
  AHelpScreen screen(&host.window, 70, 52, 678, 498);
  EXPECT_EQ(screen.textView->text->lines.size(), 2u);
}

TEST_F(HelpFileTest, HandMadeTroubleStillShows) {
  WriteHelp("<add_clip_a_../../etc/passwd><add_jpeg_b_/etc/hostname><pic_up_a> <pic_center_b> <pic_down_c> "
            "<font_size_99999>big <sh><inverse>" + std::string(5000, 'W') + " <font_size_-3>small<b");
  const std::string words = Shown();
  EXPECT_NE(words.find("[a] [b] NO_SUCH_PICTURE"), std::string::npos);
  EXPECT_NE(words.find("small <b "), std::string::npos);
}

}  // namespace
