// The scrolling text box: scroll-bar geometry, clamped scrolling by pixels and lines, paging on
// the track, dragging the slider, held buttons, and boxes whose pictures are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include "clip/ClipFixtures.h"
#include "dialogs/help/AScrollText.h"
#include "dialogs/help/ATextBox.h"
#include "engine/clip/OClipButton.h"
#include "engine/screen/OEngine.h"
#include "help/MarkupFixtures.h"
#include "screen/ScreenFixtures.h"

namespace {

// A bar of up 16 x 20, track 16 x 300, down 16 x 20 and slider 12 x 30, buttons outside the track:
// the slider runs from 70 to 340 (a range of 270) and the text area is 270 high.
class TextBoxTest : public ::testing::Test {
 protected:
  TextBoxTest() : owner(&host.window, 0, 0, 700, 500) {
    fixtures::AddLooks(&up, 16, 20, {0x101010, 0x202020});
    fixtures::AddLooks(&down, 16, 20, {0x303030});
    fixtures::AddLooks(&handle, 12, 30, {0x404040});
    track.AddFrame(fixtures::SolidPicture(16, 300, 0x505050));
  }

  std::unique_ptr<ATextBox> MakeBox(const OClip* trackTemplate, bool outside = true) {
    OFontInfo style = fixtures::PlainStyle();
    auto box = std::make_unique<ATextBox>(&owner, 30, 50, -10, 630, &up, &down, &handle, trackTemplate, nullptr,
                                          "", &style, 1, false, 0, 25, 5, 45, 25, outside, &services);
    services.canvas = box->text->canvas;
    return box;
  }

  // Lines of 18 px: 20 with their gaps, so n lines are 20 n px of text.
  static void FillLines(ATextBox& box, int count) {
    box.text->DeleteLines();
    for (int i = 0; i < count; ++i) {
      auto line = std::make_unique<AScrollString>();
      auto word = std::make_unique<AScrollWord>();
      word->text = "w" + std::to_string(i);
      word->width = 8;
      line->words.push_back(std::move(word));
      line->Setup(8, 18, 0, 0, false, 0, 4);
      box.text->lines.push_back(std::move(line));
    }
  }

  // Every word drawn since the last call lies whole inside the text clip: text at rest shows no
  // cut line. Words of the plain style are 16 high.
  ::testing::AssertionResult OnlyWholeLines(const ATextBox& box) {
    std::vector<fixtures::Drawn> drawn;
    drawn.swap(services.drawn);
    int onCanvas = 0;
    for (const auto& d : drawn) {
      if (!d.onCanvas) continue;
      ++onCanvas;
      if (d.y < 0 || d.y + 16 > box.text->height)
        return ::testing::AssertionFailure() << d.text << " drawn at y " << d.y << " at position " << box.position;
    }
    if (onCanvas == 0) return ::testing::AssertionFailure() << "nothing drawn at position " << box.position;
    return ::testing::AssertionSuccess();
  }

  void MouseAt(int x, int y) {
    host.backend.cursorX = x;
    host.backend.cursorY = y;
  }

  fixtures::HeadlessWindow host;
  OEngine owner;
  OClipButton up, down, handle;
  OClip track;
  fixtures::FakeMarkup services;
};

TEST_F(TextBoxTest, ScrollBarAndTextAreaGeometry) {
  auto box = MakeBox(&track);
  EXPECT_EQ(box->track->x, 30 + 630 - 16 - 1);
  EXPECT_EQ(box->track->y, 70);
  EXPECT_EQ(box->track->z, -9);
  EXPECT_EQ(box->upButton->y, 50);
  EXPECT_EQ(box->downButton->y, 370);
  EXPECT_EQ(box->slider->x, 643 + 2);
  EXPECT_EQ(box->slider->y, 70);
  EXPECT_EQ(box->boxHeight, 340);
  EXPECT_EQ(box->text->x, 35);
  EXPECT_EQ(box->text->y, 75);
  EXPECT_EQ(box->text->width, 630 - 16 - 5 - 25);
  EXPECT_EQ(box->text->height, 270);
  EXPECT_EQ(owner.clips.size(), 5u);
  EXPECT_EQ(owner.controls.size(), 3u);
  box.reset();
  EXPECT_TRUE(owner.clips.empty());
  EXPECT_TRUE(owner.controls.empty());
}

TEST_F(TextBoxTest, ButtonsInsideTheTrack) {
  auto box = MakeBox(&track, false);
  EXPECT_EQ(box->track->y, 50);
  EXPECT_EQ(box->downButton->y, 50 + 300 - 20);
  EXPECT_EQ(box->boxHeight, 300);
}

TEST_F(TextBoxTest, PagesRestOnWholeLinesWithinTheText) {
  auto box = MakeBox(&track);
  box->pixelMode = true;
  FillLines(*box, 50);  // 1000 px; the last page starts at line 37 (740), the first whole one
  ASSERT_EQ(box->text->TotalHeight(), 1000);
  // A page of 270 px shows 13 whole lines; the line the bottom edge cuts opens the next page,
  // and a page up goes back to the page that the page down came from.
  struct {
    int key, position, sliderY;
  } steps[] = {{VK_NEXT, 260, 70 + 96}, {VK_NEXT, 520, 70 + 192}, {VK_NEXT, 740, 340}, {VK_NEXT, 740, 340},
               {VK_PRIOR, 520, 70 + 192}, {VK_PRIOR, 260, 70 + 96}, {VK_PRIOR, 0, 70}, {VK_PRIOR, 0, 70}};
  for (const auto& s : steps) {
    services.drawn.clear();
    box->OnKeyDown(s.key, 0);
    EXPECT_EQ(box->position, s.position);
    EXPECT_EQ(box->slider->y, s.sliderY) << s.position;
    EXPECT_TRUE(OnlyWholeLines(*box));
  }
  box->ScrollTo(365);
  EXPECT_EQ(box->position, 360) << "the line at the offset shows from its top";
  EXPECT_EQ(box->slider->y, 70 + 133);
  EXPECT_TRUE(OnlyWholeLines(*box));
  box->ScrollTo(-40);
  EXPECT_EQ(box->position, 0);
  EXPECT_TRUE(OnlyWholeLines(*box));
}

TEST_F(TextBoxTest, PagesOfUnevenLinesSkipNone) {
  auto box = MakeBox(&track);
  box->pixelMode = true;
  // Lines of 18, 40 and 100 px (with gaps 20, 42, 102), and one taller than the clip.
  box->text->DeleteLines();
  const int heights[] = {18, 40, 18, 100, 18, 18, 40, 18, 300, 18, 40, 18, 18, 100, 18, 18, 40, 18};
  for (int h : heights) {
    auto line = std::make_unique<AScrollString>();
    auto word = std::make_unique<AScrollWord>();
    word->text = "w";
    word->width = 4;
    line->words.push_back(std::move(word));
    line->Setup(4, h, 0, 0, false, 0, 4);
    box->text->lines.push_back(std::move(line));
  }
  std::vector<int> tops{0};
  for (int h : heights) tops.push_back(tops.back() + h + 2);
  const int total = tops.back();
  // Paging down and back up shows every line whole on some page, and every rest is a line top.
  for (int key : {VK_NEXT, VK_PRIOR}) {
    std::vector<bool> seen(std::size(heights), false);
    box->ScrollTo(key == VK_NEXT ? 0 : total);
    for (int step = 0; step < 40; ++step) {
      const int at = box->position;
      ASSERT_NE(std::find(tops.begin(), tops.end() - 1, at), tops.end() - 1) << at;
      for (size_t k = 0; k < std::size(heights); ++k)
        if (tops[k] >= at && (tops[k + 1] <= at + box->text->height || tops[k] == at)) seen[k] = true;
      box->OnKeyDown(key, 0);
      if (box->position == at) break;
    }
    for (size_t k = 0; k < std::size(heights); ++k) EXPECT_TRUE(seen[k]) << "line " << k << " key " << key;
  }
}

// The pages' first lines for a text of 20 px lines (18 and a gap of 2) whose kinds are given by
// letters: 'w' a plain word, 'H' a bold word, '_' an empty line; 'T' and 'U' plain lines of 28
// and 29 px.
class TextBoxPages : public TextBoxTest {
 protected:
  std::vector<int> PageTops(ATextBox& box, const std::string& kinds) {
    box.text->DeleteLines();
    for (char kind : kinds) {
      auto line = std::make_unique<AScrollString>();
      auto word = std::make_unique<AScrollWord>();
      if (kind != '_') word->text = "w";
      word->width = kind == '_' ? 0 : 8;
      word->textStyle.flags = kind == 'H' ? 1 : 0;
      line->words.push_back(std::move(word));
      line->Setup(8, kind == 'T' ? 28 : kind == 'U' ? 29 : 18, 0, 0, false, 0, 4);
      box.text->lines.push_back(std::move(line));
    }
    box.ScrollTo(0);
    std::vector<int> down{box.position};
    for (int step = 0; step < 40; ++step) {
      box.OnKeyDown(VK_NEXT, 0);
      if (box.position == down.back()) break;
      down.push_back(box.position);
    }
    // Back up through the same pages.
    std::vector<int> up{box.position};
    while (box.position > 0 && up.size() < 40) {
      box.OnKeyDown(VK_PRIOR, 0);
      up.push_back(box.position);
    }
    EXPECT_EQ(std::vector<int>(up.rbegin(), up.rend()), down) << kinds;
    return down;
  }
};

TEST_F(TextBoxPages, HeadingsStayWithTheirTextAndNoPageOpensEmpty) {
  const std::string w12(12, 'w'), w30(30, 'w');
  // A page of 270 px shows lines 0 to 12 whole (line 12 ends at 260 with its gap) and cuts 13.
  struct Case {
    const char* what;
    std::string kinds;
    std::vector<int> tops;
  } cases[] = {
      {"plain lines", w12 + "ww" + w30, {0, 260, 520, 620}},
      {"a heading at the page's foot opens the next", w12 + "Hw" + w30, {0, 240, 500, 620}},
      {"bold words before an empty line are no heading", w12 + "H_" + w30, {0, 280, 540, 620}},
      {"empty lines after the foot are passed over", w12 + "w__" + w30, {0, 300, 560, 640}},
      // 28 + 2 + 12 lines of 20: line 12 ends with its gap on the clip's bottom edge; a pixel
      // more and it does not show whole.
      {"a page ending exactly on a line", "T" + std::string(11, 'w') + "ww" + w30, {0, 270, 530, 630}},
      {"a page ending a pixel short of a line", "U" + std::string(11, 'w') + "ww" + w30, {0, 251, 511, 631}},
      {"the last page ends the walk", "T" + w12 + "ww", {0, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto box = MakeBox(&track);
    box->pixelMode = true;
    EXPECT_EQ(PageTops(*box, c.kinds), c.tops);
  }
}

TEST_F(TextBoxTest, TextShorterThanTheBoxStaysAtTheTop) {
  auto box = MakeBox(&track);
  box->pixelMode = true;
  FillLines(*box, 3);
  box->ScrollTo(100);
  EXPECT_EQ(box->position, 0);
  EXPECT_EQ(box->slider->y, 70);
  box->OnTick();
  EXPECT_EQ(box->slider->y, 70);
}

TEST_F(TextBoxTest, LineScrollingStopsWhenTheLastLinesFit) {
  auto box = MakeBox(&track);
  FillLines(*box, 40);  // 270 px fits 14 lines after the first: the last start is 40 - 14
  ASSERT_EQ(box->text->LinesFitting(0), 14);
  box->ScrollTo(100);
  EXPECT_EQ(box->position, 26);
  EXPECT_EQ(box->slider->y, 340);
  box->OnKeyDown(VK_PRIOR, 0);
  EXPECT_EQ(box->position, 13) << "a page is what fits from the current line";
  box->ScrollTo(13);
  EXPECT_EQ(box->slider->y, 70 + 135);
}

TEST_F(TextBoxTest, PressOnTheTrackPagesTowardThePress) {
  auto box = MakeBox(&track);
  box->pixelMode = true;
  FillLines(*box, 50);
  box->ScrollTo(300);
  const int sx = static_cast<int>(box->slider->x), sw = box->slider->width;
  const int sliderY = static_cast<int>(box->slider->y);
  // A page toward the press, to the pages the keys walk (0, 260, 520, 740), from between two.
  struct {
    int mx, my, position;
  } presses[] = {
      {sx + 3, sliderY + 100, 520}, {sx + 3, sliderY - 5, 260}, {sx - 1, sliderY + 100, 300},
      {sx + sw + 21, sliderY + 100, 300}, {sx + sw + 20, sliderY + 100, 520}, {sx + 3, 370, 300},
      {sx + 3, 69, 300}, {sx + 3, 70, 260},
  };
  for (const auto& p : presses) {
    box->ScrollTo(300);
    MouseAt(p.mx, p.my);
    box->OnMouseDown(nullptr);
    EXPECT_EQ(box->position, p.position) << p.mx << "," << p.my;
  }
}

TEST_F(TextBoxTest, DraggingTheSliderFollowsTheMouseInsideItsBand) {
  auto box = MakeBox(&track);
  box->pixelMode = true;
  FillLines(*box, 50);
  const int sx = static_cast<int>(box->slider->x);
  box->OnMouseDown(box->slider);
  ASSERT_TRUE(box->dragging);
  MouseAt(sx, 1000);
  box->OnTick();
  EXPECT_EQ(box->slider->y, 340);
  EXPECT_EQ(box->position, 730) << "the bottom of the range shows the end";
  MouseAt(sx - 630 / 2, 205);
  box->OnTick();
  EXPECT_EQ(box->position, 365);
  // Far to the left or right the slider stays until the mouse comes back.
  MouseAt(sx - 630 / 2 - 1, 70);
  box->OnTick();
  MouseAt(sx + 2 * box->slider->width + 1, 70);
  box->OnTick();
  EXPECT_EQ(box->slider->y, 205);
  EXPECT_EQ(box->position, 365);
  // While dragged the text goes where the slider says; dropped, it rests on the nearest line.
  services.drawn.clear();
  box->OnMouseUp(nullptr);
  EXPECT_FALSE(box->dragging);
  EXPECT_EQ(box->position, 360);
  EXPECT_TRUE(OnlyWholeLines(*box));
}

TEST_F(TextBoxTest, SliderAsTallAsItsTrackCannotDivideByZero) {
  OClip shortTrack;
  shortTrack.AddFrame(fixtures::SolidPicture(16, 30, 0x505050));
  for (bool outside : {true, false}) {
    auto box = MakeBox(&shortTrack, outside);
    box->pixelMode = true;
    FillLines(*box, 50);
    box->OnMouseDown(box->slider);
    for (int my : {-100, 60, 2000}) {
      MouseAt(static_cast<int>(box->slider->x), my);
      box->OnTick();
      EXPECT_GE(box->position, 0);
      EXPECT_LE(box->position, std::max(0, box->text->TotalHeight() - box->text->height));
    }
    box->OnMouseUp(nullptr);
    EXPECT_GE(box->position, 0);
    box->OnKeyDown(VK_NEXT, 0);
    EXPECT_GE(box->slider->y, box->upButton->y + box->upButton->height);
  }
}

TEST_F(TextBoxTest, HeldButtonsAndArrowKeysScrollUntilReleased) {
  auto box = MakeBox(&track);
  box->pixelMode = true;
  box->scrollStep = 15;
  FillLines(*box, 50);
  // Held, the text moves 15 px a tick, cutting lines; let go, it rests on the next line top in
  // the direction it moved.
  box->OnMouseDown(box->downButton);
  box->OnTick();
  box->OnTick();
  EXPECT_EQ(box->position, 30);
  services.drawn.clear();
  box->OnMouseUp(box->downButton);
  EXPECT_TRUE(OnlyWholeLines(*box));
  box->OnTick();
  EXPECT_EQ(box->position, 40);
  box->OnMouseDown(box->upButton);
  box->OnTick();
  EXPECT_EQ(box->position, 25);
  box->OnMouseUp(nullptr);
  EXPECT_EQ(box->position, 20);
  box->OnKeyDown(VK_DOWN, 0);
  box->OnTick();
  EXPECT_EQ(box->position, 35);
  box->OnKeyUp();
  box->OnTick();
  EXPECT_EQ(box->position, 40);
}

TEST_F(TextBoxTest, MissingPicturesGiveAnEmptyButWorkingBox) {
  OClipButton none;
  OClip noTrack;
  OFontInfo style = fixtures::PlainStyle();
  auto box = std::make_unique<ATextBox>(&owner, 30, 50, -10, 630, &none, &none, &none, &noTrack, nullptr,
                                        "some <b>text<br>here", &style, 1, true, 0, 25, 5, 45, 25, true, &services);
  EXPECT_EQ(box->boxHeight, 0);
  EXPECT_EQ(box->text->height, 0);
  EXPECT_TRUE(owner.controls.empty());
  box->pixelMode = true;
  for (int key : {VK_NEXT, VK_PRIOR, VK_DOWN}) box->OnKeyDown(key, 0);
  box->OnMouseDown(box->slider);
  box->OnTick();
  box->OnMouseUp(nullptr);
  MouseAt(660, 50);
  box->OnMouseDown(nullptr);
  EXPECT_GE(box->position, 0);
  box.reset();
  EXPECT_TRUE(owner.clips.empty());
}

TEST_F(TextBoxTest, SetTextReplacesTheTextAndReturnsToTheTop) {
  auto box = MakeBox(&track);
  box->pixelMode = true;
  FillLines(*box, 50);
  box->ScrollTo(500);
  OFontInfo style = fixtures::PlainStyle(15);
  box->SetText("<sh>one two", 0, style, false, 0x123456);
  EXPECT_EQ(box->position, 0);
  ASSERT_EQ(box->text->lines.size(), 1u);
  EXPECT_EQ(box->text->textStyle.pointSize, 15);
  EXPECT_EQ(box->text->ShadowColour(), 0x123456);
  EXPECT_TRUE(box->text->lines[0]->words[1]->shadowOn);
}

}  // namespace
