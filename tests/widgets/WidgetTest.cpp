// The clip widgets: button looks and arming, the edit box's text entry, scrolling, caret and
// paste, check box looks and toggling; driven through a headless screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "clip/ClipFixtures.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/ClipFileWriter.h"
#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipCheckBox.h"
#include "engine/clip/OClipEdit.h"
#include "engine/screen/OEngine.h"
#include "screen/ScreenFixtures.h"

namespace {

class Screen : public OEngine {
 public:
  // The two zeros and 200 x 100 go to the base engine as they stand; points such as (150, 50) and
  // (150, 80) are used below as places that miss every control.
  explicit Screen(OWindow* window) : OEngine(window, 0, 0, 200, 100) {}
  // Keeps each control the engine hands to OnCommand, in call order, so a test can check which
  // releases made a command and how many.
  void OnCommand(OClipControl* control) override { commands.push_back(control); }
  std::vector<OClipControl*> commands;
};

class WidgetTest : public ::testing::Test {
 protected:
  fixtures::HeadlessWindow host;
  // Declared after host, so host is built first and host.window already exists when its address
  // reaches the engine.
  Screen screen{&host.window};
};

// Looks 0, 1, 2 of two frames each, the frames' colours look * 0x10 + frame.
OClipButton* MakeButton(Screen& screen, int x, int y) {
  // The test keeps only this pointer and never deletes the button.
  auto* button = new OClipButton();
  // The box is 20 x 10, so a button placed at (10, 10) answers from x 10 to 30 and y 10 to 20; the
  // move to (30, 20) below shows both far edges count.
  fixtures::AddLooks(button, 20, 10, {0x100, 0x200, 0x300}, 2);
  button->x = x;
  button->y = y;
  screen.AddControl(button);
  return button;
}

// Look 2 shows while the pointer is over with the button up, look 1 while armed and over, and look
// 0 while armed but off it; a release over it returns the button, makes one command and goes back
// to look 2.
TEST_F(WidgetTest, ButtonPressedLookFollowsThePointerWhileDown) {
  OClipButton* button = MakeButton(screen, 10, 10);
  screen.OnMouseMove(15, 15);
  EXPECT_EQ(button->sequenceIndex, 2);
  screen.OnMouseDown(15, 15);
  EXPECT_EQ(button->sequenceIndex, 1);
  EXPECT_EQ(button->armed, 1);
  // At x 100 the pointer is past the button's right edge at 30, so the look drops to 0 and the
  // button stays armed.
  screen.OnMouseMove(100, 15);
  EXPECT_EQ(button->sequenceIndex, 0);
  screen.OnMouseMove(30, 20);  // both edges belong to the button
  EXPECT_EQ(button->sequenceIndex, 1);
  EXPECT_EQ(screen.OnMouseUp(30, 20), button);
  EXPECT_EQ(screen.commands, std::vector<OClipControl*>{button});
  EXPECT_EQ(button->sequenceIndex, 2);
}

TEST_F(WidgetTest, ButtonKeepsAnimatingItsLookAndSwitchesOnlyOnChange) {
  OClipButton* button = MakeButton(screen, 0, 0);
  screen.OnMouseMove(5, 5);
  // A tick of 100 moves the hover look's sequence from frame 0 to frame 1, so the next check can
  // see whether that frame was reset.
  screen.OnTick(100);
  EXPECT_EQ(button->sequences[2]->frameIndex, 1);
  screen.OnMouseMove(6, 5);  // same look: the animation goes on
  EXPECT_EQ(button->sequences[2]->frameIndex, 1);
}

// A button given frames directly has no looks to switch between, so a press sends its frame back
// to 0 instead; arming and the command on release work as with looks.
TEST_F(WidgetTest, SingleLookButtonRestartsItsFirstFrameOnPress) {
  auto* button = new OClipButton();
  button->AddFrame(fixtures::SolidPicture(10, 10, 1));
  button->AddFrame(fixtures::SolidPicture(10, 10, 2));
  screen.AddControl(button);
  screen.OnTick(100);
  EXPECT_EQ(button->frameIndex, 1);
  screen.OnMouseDown(5, 5);
  EXPECT_EQ(button->frameIndex, 0);
  EXPECT_EQ(button->armed, 1);
  EXPECT_EQ(screen.OnMouseUp(5, 5), button);
  EXPECT_EQ(screen.commands.size(), 1u);
}

TEST_F(WidgetTest, PixelHitTestMissesKeyColouredPixels) {
  auto* button = new OClipButton();
  // The whole picture starts in one colour and the rect from x 5 to 10 is then filled with
  // another, so only the right half differs.
  OBitmap* picture = fixtures::SolidPicture(10, 10, 0xFF00FF);
  RECT solid{5, 0, 10, 10};
  picture->fillColour = 0x123456;
  picture->Fill(&solid);
  picture->SetColourKey(-1);
  button->AddFrame(picture);
  button->pixelHitTest = 1;
  screen.AddControl(button);
  // With pixelHitTest set, a press at (2, 2) in the left half hits no control and leaves the
  // button unarmed, while (7, 2) in the right half hits it.
  EXPECT_EQ(screen.OnMouseDown(2, 2), nullptr);
  EXPECT_EQ(button->armed, 0);
  EXPECT_EQ(screen.OnMouseDown(7, 2), button);
  EXPECT_TRUE(button->IsTransparentAt(10, 5));  // the inclusive box edge is outside the picture
  // A button with no frame counts as transparent at every point.
  OClipButton empty;
  EXPECT_TRUE(empty.IsTransparentAt(0, 0));
}

// An edit box 100 x 20 with margins; text style Arial 10 pt black on white.
class EditTest : public WidgetTest {
 protected:
  void SetUp() override {
    // currentFontInfo is shared and Width overwrites it, so each test starts again from the
    // default.
    currentFontInfo = OFontInfo();
    edit = new OClipEdit();
    // Three looks: 0 plain, 1 after a click gives focus and 2 on hover, as the tests below show.
    fixtures::AddLooks(edit, 100, 20, {0xE0E0E0, 0xD0D0D0, 0xF0F0F0});
    edit->boxWidth = 100;
    edit->boxHeight = 20;
    edit->marginX = 4;
    edit->marginY = 2;
    screen.AddControl(edit);
    // The blink accumulator is shared by all edit boxes and survives between tests, so it is
    // cleared here.
    caretBlinkElapsed = 0;
  }
  // Measures text in the box's own style by making that style current; empty text gives 0 without
  // measuring, and a failed measure fails the test.
  int Width(const std::string& text) {
    if (text.empty()) return 0;
    currentFontInfo = edit->textStyle;
    int w = 0, h = 0;
    OBitmap picture(1, 1);
    EXPECT_TRUE(picture.MeasureText(text.c_str(), &w, &h));
    return w;
  }
  void Type(const std::string& text) {
    // The cast to unsigned char makes bytes above 0x7F arrive as 128 to 255 rather than as
    // negative numbers.
    for (char c : text) screen.OnChar(static_cast<unsigned char>(c), 0);
  }
  // Whether the picture is at present among the box's layers; the caret's layer is there only
  // while the box has focus.
  bool HasLayer(const OBitmap* picture) const {
    return std::find(edit->layers.begin(), edit->layers.end(), picture) != edit->layers.end();
  }
  OClipEdit* edit = nullptr;
};

TEST_F(EditTest, ClickFocusesWithTheCaretAtTheStart) {
  edit->text = "hello";
  edit->caretPos = 3;
  EXPECT_FALSE(HasLayer(edit->caretPicture));
  // The click moves the caret to 0 although caretPos was 3, shows look 1 and does not arm the box.
  screen.OnMouseDown(50, 10);
  EXPECT_EQ(edit->hasFocus, 1);
  EXPECT_EQ(edit->focused, 1);
  EXPECT_EQ(edit->caretPos, 0);
  EXPECT_EQ(edit->sequenceIndex, 1);
  EXPECT_EQ(edit->armed, 0);
  EXPECT_TRUE(HasLayer(edit->caretPicture));
  // The caret starts at marginX 4 from the box's left edge.
  EXPECT_EQ(edit->caretPicture->offsetX, 4);
  EXPECT_EQ(edit->caretPicture->offsetY, 5);
  EXPECT_EQ(screen.OnMouseUp(50, 10), edit);
  EXPECT_TRUE(screen.commands.empty());  // an edit box never makes a command
  // A press outside the 100 x 20 box takes the focus away: the caret layer goes and the text layer
  // stays.
  screen.OnMouseDown(150, 50);
  EXPECT_EQ(edit->hasFocus, 0);
  EXPECT_FALSE(HasLayer(edit->caretPicture));
  EXPECT_TRUE(HasLayer(edit->textPicture));
}

TEST_F(EditTest, TypingInsertsPrintableCharactersAndPlacesTheCaret) {
  edit->SetFocus(true);
  Type("ab");
  screen.OnKeyDown(0x25, 0);  // Left
  Type("X");
  EXPECT_EQ(edit->text, "aXb");
  EXPECT_EQ(edit->caretPos, 2);
  // The caret's x is the pixel width of the text before it plus marginX: after "aX" it is
  // Width("aX") + 4.
  EXPECT_EQ(edit->caretPicture->offsetX, Width("aX") + 4);
  EXPECT_EQ(edit->caretPicture->Height(), edit->textStyle.pointSize);
  screen.OnChar(8, 0);  // Backspace
  EXPECT_EQ(edit->text, "ab");
  EXPECT_EQ(edit->caretPos, 1);
  screen.OnKeyDown(0x2E, 0);  // Delete
  EXPECT_EQ(edit->text, "a");
  screen.OnKeyDown(0x2E, 0);  // at the end: nothing
  screen.OnKeyDown(0x24, 0);  // Home
  screen.OnChar(8, 0);        // at the start: nothing
  EXPECT_EQ(edit->text, "a");
  EXPECT_EQ(edit->caretPos, 0);
  screen.OnKeyDown(0x25, 0);  // Left at the start: nothing
  EXPECT_EQ(edit->caretPos, 0);
  screen.OnKeyDown(0x23, 0);  // End
  EXPECT_EQ(edit->caretPos, 1);
  screen.OnKeyDown(0x27, 0);  // Right at the end: nothing
  EXPECT_EQ(edit->caretPos, 1);
}

// The text picture carries the glyphs over the box's own look: its key is its fill colour.
TEST_F(EditTest, RenderedTextShowsOnlyTheGlyphs) {
  edit->SetFocus(true);
  Type("Wg");
  const OBitmap* text = edit->textPicture;
  // 96 x 18 is the box's 100 x 20 less marginX 4 and marginY 2.
  EXPECT_EQ(text->Width(), 96);
  EXPECT_EQ(text->Height(), 18);
  EXPECT_EQ(text->offsetX, 4);
  EXPECT_EQ(text->colourKey, text->fillColour);
  int dark = 0;
  for (int y = 0; y < text->Height(); ++y)
    for (int x = 0; x < text->Width(); ++x) dark += fixtures::PixelAt(text, x, y) != text->fillColour;
  // Counting every pixel that differs from the fill colour checks that glyphs were drawn at all.
  EXPECT_GT(dark, 20);
  OEngine* current = nullptr;
  screen.Show(&current);
  // 0xE0E0E0 is look 0's colour; at (90, 10) it shows through the text picture's key-coloured
  // pixels.
  EXPECT_EQ(host.backend.Pixel(90, 10), 0xE0E0E0u);  // the box's look around the text
}

TEST_F(EditTest, PasteGoesThroughTheCharacterFilter) {
  edit->SetFocus(true);
  host.backend.hasClipboard = true;
  // The tab, the 0x01 byte and the 0xE9 byte are all dropped by the filter that typed characters
  // pass through, leaving "abc" with the caret after it at 3.
  host.backend.clipboard = "ab\tc\x01\xE9";
  screen.OnKeyDown(0x56, 2);
  EXPECT_EQ(edit->text, "abc");
  EXPECT_EQ(edit->caretPos, 3);
}

TEST_F(EditTest, FullBoxRefusesCharactersButStillRenders) {
  edit->SetFocus(true);
  edit->text.assign(255, 'i');
  edit->caretPos = 255;
  edit->wasVisible = 1;
  Type("j");
  // A box holding 255 characters takes no more, yet wasVisible is cleared, so the refused key
  // still led to a render.
  EXPECT_EQ(edit->text.size(), 255u);
  EXPECT_EQ(edit->wasVisible, 0);
  // A maxLength of 15 lowers the cap, so of 26 typed letters only "a" to "o" are kept.
  edit->maxLength = 15;
  edit->text.clear();
  edit->caretPos = 0;
  Type("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(edit->text, "abcdefghijklmno");
}

TEST_F(EditTest, TypingPastTheEdgeScrollsOneCharacterPerCharacter) {
  edit->SetFocus(true);
  // The width left for text, 100 - 4 = 96 here.
  const int room = edit->boxWidth - edit->marginX;
  const std::string text = "The quick brown fox jumps over the lazy dog";
  std::string typed;
  int expectedScroll = 0;
  for (char c : text) {
    typed += c;
    // The model: whenever the text from the first visible character on is wider than room, the
    // view scrolls right by exactly one character.
    if (Width(typed.substr(size_t(expectedScroll))) > room) ++expectedScroll;
    Type(std::string(1, c));
    EXPECT_EQ(edit->scrollPos, expectedScroll) << typed;
  }
  EXPECT_GT(edit->scrollPos, 10);
  // End: one character more at the left than what fits.
  screen.OnKeyDown(0x24, 0);
  EXPECT_EQ(edit->scrollPos, 0);
  screen.OnKeyDown(0x23, 0);
  int firstFit = 0;
  while (Width(text.substr(size_t(firstFit))) > room) ++firstFit;
  EXPECT_EQ(edit->caretPos, int(text.size()));
  // End leaves one character more to the left than the first start whose remaining text fits: if
  // firstFit is 20, scrollPos becomes 19.
  EXPECT_EQ(edit->scrollPos, firstFit - 1);
  // Left walks back; at the first visible character it scrolls back by one.
  const int scroll = edit->scrollPos;
  while (edit->caretPos > scroll) screen.OnKeyDown(0x25, 0);
  EXPECT_EQ(edit->scrollPos, scroll);
  // Once the caret reaches the first visible character, one more Left scrolls the view back one
  // character and moves the caret with it.
  screen.OnKeyDown(0x25, 0);
  EXPECT_EQ(edit->scrollPos, scroll - 1);
  EXPECT_EQ(edit->caretPos, scroll - 1);
}

// A margin wider than the box fits nothing; the scrolling loops still end.
TEST_F(EditTest, BoxNarrowerThanItsMarginStaysBounded) {
  // Where 100 and 4 gave a 96-wide picture above, -20 and 18 leave no width at all; the test
  // checks that scrollPos never passes caretPos and that the picture keeps a width of 1.
  edit->boxWidth = -20;
  edit->marginX = 18;
  edit->SetFocus(true);
  Type("abcdef");
  screen.OnKeyDown(0x23, 0);
  EXPECT_LE(edit->scrollPos, edit->caretPos);
  screen.OnChar(8, 0);
  EXPECT_LE(edit->scrollPos, edit->caretPos);
  for (int i = 0; i < 10; ++i) screen.OnKeyDown(0x27, 0);
  EXPECT_LE(edit->scrollPos, edit->caretPos);
  EXPECT_EQ(edit->textPicture->Width(), 1);
}

TEST_F(EditTest, CaretBlinksOnTheSharedAccumulator) {
  edit->SetFocus(true);
  const int text = edit->textStyle.textColour, back = edit->textStyle.backColour;
  EXPECT_EQ(fixtures::PixelAt(edit->caretPicture, 0, 0), text);
  // The caret is drawn in the text colour, keyed on the back colour, so once drawn in the back
  // colour it disappears.
  EXPECT_EQ(edit->caretPicture->colourKey, back);
  screen.OnTick(200);
  EXPECT_EQ(fixtures::PixelAt(edit->caretPicture, 0, 0), text);
  screen.OnTick(200);
  // After two ticks of 200 the caret turns off and the shared accumulator falls back to 0.
  EXPECT_EQ(fixtures::PixelAt(edit->caretPicture, 0, 0), back);
  EXPECT_EQ(caretBlinkElapsed, 0);
  // Two edit boxes share the accumulator, so both blink twice as fast.
  auto* second = new OClipEdit();
  fixtures::AddLooks(second, 50, 20, {1});
  screen.AddControl(second);
  second->SetFocus(true);
  screen.OnTick(160);
  EXPECT_EQ(fixtures::PixelAt(edit->caretPicture, 0, 0), back);
  EXPECT_EQ(fixtures::PixelAt(second->caretPicture, 0, 0), back);
  // The edit box has no life time and no frame animation.
  edit->lifeTime = 5;
  // The box's tick neither counts lifeTime down nor steps look 0's frames.
  screen.OnTick(200);
  EXPECT_EQ(edit->lifeTime, 5);
  EXPECT_EQ(edit->sequences[0]->frameIndex, 0);
}

TEST_F(EditTest, HoverLookOnlyWithTheButtonUp) {
  screen.OnMouseMove(10, 10);
  EXPECT_EQ(edit->sequenceIndex, 2);
  screen.OnMouseDown(150, 80);
  // Setting mouseButtonDown directly stands for a held button; the move then shows look 0, not the
  // hover look.
  screen.mouseButtonDown = 1;
  screen.OnMouseMove(10, 10);
  EXPECT_EQ(edit->sequenceIndex, 0);
}

TEST_F(EditTest, LoadKeepsTheTextAndCaretLayersAndTakesTheClipSize) {
  fixtures::TempDir dir;
  clipfile::File file;
  file.pictures = {fixtures::PatternPicture(60, 16, 0, 1)};
  // One 60 x 16 picture and one sequence of a single default frame.
  file.sequences = {{{clipfile::Frame{}}}};
  ASSERT_TRUE(clipfile::Write(dir.File("edit.clp"), file));
  edit->SetFocus(true);
  ASSERT_TRUE(edit->Load(dir.File("edit.clp").c_str()));
  // Loading takes the box size from the clip's picture and, with focus held, keeps both the text
  // and caret layers.
  EXPECT_EQ(edit->boxWidth, 60);
  EXPECT_EQ(edit->boxHeight, 16);
  EXPECT_TRUE(HasLayer(edit->textPicture));
  EXPECT_TRUE(HasLayer(edit->caretPicture));
  edit->SetFocus(false);
  EXPECT_TRUE(HasLayer(edit->textPicture));
  EXPECT_FALSE(HasLayer(edit->caretPicture));

  OClipEdit copy;
  copy.CopyFrom(edit, 0);
  EXPECT_EQ(copy.boxWidth, 60);
  // The copy has exactly one text layer, and copying from nullptr afterwards does not add a
  // second.
  EXPECT_EQ(std::count(copy.layers.begin(), copy.layers.end(), copy.textPicture), 1);
  copy.CopyFrom(nullptr, 0);
  EXPECT_EQ(std::count(copy.layers.begin(), copy.layers.end(), copy.textPicture), 1);
}

OClipCheckBox* MakeCheckBox(Screen& screen, int looks) {
  auto* box = new OClipCheckBox();
  std::vector<int> colours;
  // Look i is coloured 0x100 * (i + 1), one colour per look.
  for (int i = 0; i < looks; ++i) colours.push_back(0x100 * (i + 1));
  fixtures::AddLooks(box, 10, 10, colours);
  screen.AddControl(box);
  return box;
}

// With six looks even indices show unchecked and odd ones checked: 4 is hover, 2 pressed, 0 plain;
// after release the box shows 3 until the pointer moves, then 5, and 1 once it leaves; no command
// is made.
TEST_F(WidgetTest, SixLookCheckBoxShowsPressedThenHoverLooks) {
  OClipCheckBox* box = MakeCheckBox(screen, 6);
  screen.OnMouseMove(5, 5);
  EXPECT_EQ(box->sequenceIndex, 4);
  screen.OnMouseDown(5, 5);
  EXPECT_EQ(box->sequenceIndex, 2);
  screen.OnMouseMove(5, 5);  // button down: no change
  EXPECT_EQ(box->sequenceIndex, 2);
  screen.OnMouseUp(5, 5);
  EXPECT_EQ(box->checked, 1);
  EXPECT_EQ(box->sequenceIndex, 3);
  screen.OnMouseMove(6, 5);
  EXPECT_EQ(box->sequenceIndex, 5);
  screen.OnMouseMove(50, 50);
  EXPECT_EQ(box->sequenceIndex, 1);
  EXPECT_TRUE(screen.commands.empty());
}

// With two looks the index is just the checked state; a release over the box toggles it even after
// a press elsewhere, and the press alone leaves the look as it is.
TEST_F(WidgetTest, CheckBoxTogglesOnAnyReleaseOverIt) {
  OClipCheckBox* box = MakeCheckBox(screen, 2);
  screen.OnMouseDown(50, 50);
  screen.OnMouseUp(5, 5);
  EXPECT_EQ(box->checked, 1);
  EXPECT_EQ(box->sequenceIndex, 1);
  screen.OnMouseDown(5, 5);
  EXPECT_EQ(box->sequenceIndex, 1);
  screen.OnMouseUp(5, 5);
  EXPECT_EQ(box->checked, 0);
  EXPECT_EQ(box->sequenceIndex, 0);
  box->Check();
  EXPECT_EQ(box->sequenceIndex, 1);
  // OnKeyDown toggles a checked box back to unchecked and look 0.
  box->OnKeyDown(0, 0);
  EXPECT_EQ(box->checked, 0);
  EXPECT_EQ(box->sequenceIndex, 0);
  box->Uncheck();
  EXPECT_EQ(box->checked, 0);
}

}  // namespace
