// The scrolling text box: scroll-bar geometry, clamped scrolling by pixels and lines, paging on
// the track, dragging the slider, held buttons, and boxes whose pictures are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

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
    return std::make_unique<ATextBox>(&owner, 30, 50, -10, 630, &up, &down, &handle, trackTemplate, nullptr, "",
                                      &style, 1, false, 0, 25, 5, 45, 25, outside, &services);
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

TEST_F(TextBoxTest, PixelScrollingStaysWithinTheText) {
  auto box = MakeBox(&track);
  box->pixelMode = true;
  FillLines(*box, 50);  // 1000 px: the last offset is 730
  ASSERT_EQ(box->text->TotalHeight(), 1000);
  struct {
    int key, position, sliderY;
  } steps[] = {{VK_NEXT, 270, 70 + 99}, {VK_NEXT, 540, 70 + 199}, {VK_NEXT, 730, 340}, {VK_NEXT, 730, 340},
               {VK_PRIOR, 460, 70 + 170}, {VK_PRIOR, 190, 70 + 70}, {VK_PRIOR, 0, 70}, {VK_PRIOR, 0, 70}};
  for (const auto& s : steps) {
    box->OnKeyDown(s.key, 0);
    EXPECT_EQ(box->position, s.position);
    EXPECT_EQ(box->slider->y, s.sliderY) << s.position;
  }
  box->ScrollTo(365);
  EXPECT_EQ(box->slider->y, 205);
  box->ScrollTo(-40);
  EXPECT_EQ(box->position, 0);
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
  struct {
    int mx, my, position;
  } presses[] = {
      {sx + 3, sliderY + 100, 570}, {sx + 3, sliderY - 5, 30}, {sx - 1, sliderY + 100, 300},
      {sx + sw + 21, sliderY + 100, 300}, {sx + sw + 20, sliderY + 100, 570}, {sx + 3, 370, 300},
      {sx + 3, 69, 300}, {sx + 3, 70, 30},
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
  box->OnMouseUp(nullptr);
  EXPECT_FALSE(box->dragging);
  EXPECT_EQ(box->position, 365);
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
  box->OnMouseDown(box->downButton);
  box->OnTick();
  box->OnTick();
  EXPECT_EQ(box->position, 30);
  box->OnMouseUp(box->downButton);
  box->OnTick();
  EXPECT_EQ(box->position, 30);
  box->OnMouseDown(box->upButton);
  box->OnTick();
  EXPECT_EQ(box->position, 15);
  box->OnMouseUp(nullptr);
  box->OnKeyDown(VK_DOWN, 0);
  box->OnTick();
  EXPECT_EQ(box->position, 30);
  box->OnKeyUp();
  box->OnTick();
  EXPECT_EQ(box->position, 30);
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
