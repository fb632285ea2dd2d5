// The help screen: builds its file view from "help.dat" once, routes ticks, clicks and keys to it.
#include "dialogs/help/AHelpScreen.h"

#include <cstring>

#include "dialogs/help/AFileView.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/OClipButton.h"
#include "engine/crypto/Keys.h"
#include "engine/window/OWindow.h"

namespace {

constexpr int kHelpTextColour = 0xC1F6FF;
constexpr int kHelpBackColour = 0x5946BE;
constexpr int kBoldItalic = 3;
constexpr int kBackgroundDepth = 33;
constexpr int kPlayDepth = -10;

}  // namespace

OFontInfo AHelpScreen::TextStyle() {
  OFontInfo style;
  style.textColour = kHelpTextColour;
  style.backColour = kHelpBackColour;
  style.flags = kBoldItalic;
  style.charSet = 1;
  style.pointSize = 12;
  std::strcpy(style.faceName, "Times New Roman");
  return style;
}

AHelpScreen::AHelpScreen(OWindow* window, int x, int y, int w, int h, OClip* backgroundPicture)
    : AFramedWnd(window, x, y, w, h, backgroundPicture, nullptr, nullptr) {
  // The Play button is only created here. Its picture is loaded in Init, where it also becomes the
  // OK button.
  playButton = new OClipButton();
  // The view copies these templates for its track, arrows and slider. The arrow and slider
  // templates are kept and deleted in the destructor.
  OClip* trackTemplate = new OClip();
  trackTemplate->Load("clp/slider_bar.clp");
  upTemplate = new OClipButton();
  upTemplate->Load("clp/but_up.clp");
  downTemplate = new OClipButton();
  downTemplate->Load("clp/but_down.clp");
  sliderTemplate = new OClipButton();
  sliderTemplate->Load("clp/slider.clp");
  const OFontInfo style = TextStyle();
  // Placed at (30, 50), 48 pixels narrower than the screen, reading "help.dat" with the help key.
  // Its margins are top 25, left 5, bottom 45 and right 25, with the buttons outside the track.
  textView = new AFileView(this, 30, 50, -10, w - 48, upTemplate, downTemplate, sliderTemplate, trackTemplate,
                           nullptr, "help.dat", vortaline::kHelpFileKey, &style, 1, true, 0x000000, 25, 5, 45, 25,
                           true);
  textView->scrollStep = 15;
  // The track copy shares the template's pixels, which outlive the template.
  delete trackTemplate;
  textView->pixelMode = true;
}

AHelpScreen::~AHelpScreen() {
  // The view takes its clips off this screen before the screen deletes what is left.
  delete textView;
  textView = nullptr;
  // The templates are deleted only after the view they were copied into is gone.
  delete upTemplate;
  delete downTemplate;
  delete sliderTemplate;
  upTemplate = downTemplate = sliderTemplate = nullptr;
  // The background and the Play button are deleted here only when they are not in the screen's
  // clip list.
  DeleteIfUnlisted(backgroundClip);
  backgroundClip = nullptr;
  DeleteIfUnlisted(playButton);
  playButton = nullptr;
  // okButton pointed to the Play button, so it is only cleared here, never deleted a second time.
  okButton = nullptr;
}

bool AHelpScreen::Init() {
  // The constructor made no background, so Init creates it and adds it to the clip list.
  backgroundClip = new OClip();
  backgroundClip->Load("clp/bg_help.clp");
  backgroundClip->x = 0;
  backgroundClip->y = 0;
  backgroundClip->z = kBackgroundDepth;
  AddClip(backgroundClip);
  playButton->Load("clp/but_play.clp");
  playButton->SetFrame(0, 0);
  // Set before the base Init, so the base treats Play as its OK button.
  okButton = playButton;
  playButton->pixelHitTest = 1;
  // Placed both here and in every Show, since the position depends on the screen's width and
  // height.
  PlacePlayButton();
  AFramedWnd::Init();
  // Sorted last, once every clip, including those the base Init adds, is in the list.
  SortClips();
  return true;
}

void AHelpScreen::PlacePlayButton() {
  // Centred horizontally, 10 pixels above the bottom: on a screen 640 wide, a button 100 wide gets
  // x 270.
  playButton->x = (width - playButton->width) / 2;
  playButton->y = height - playButton->height - 10;
  playButton->z = kPlayDepth;
}

void AHelpScreen::Show(OEngine** current) {
  // Every opening starts at the top of the text.
  textView->ScrollTo(0);
  PlacePlayButton();
  AFramedWnd::Show(current);
}

void AHelpScreen::Close(int result) { AFramedWnd::Close(result); }

void AHelpScreen::OnTick(int elapsedMs) {
  // The screen's own tick runs before the view's.
  OEngine::OnTick(elapsedMs);
  textView->OnTick();
}

OClipControl* AHelpScreen::OnMouseDown(int x, int y) {
  // The press goes straight to OEngine's handling, bypassing AFramedWnd's. The view then gets
  // whatever control was hit, which may be null.
  OClipControl* control = OEngine::OnMouseDown(x, y);
  textView->OnMouseDown(control);
  return control;
}

OClipControl* AHelpScreen::OnMouseUp(int x, int y) {
  // Unlike the press, the release goes through AFramedWnd, so a click can finish as a command
  // before the view sees the release.
  OClipControl* control = AFramedWnd::OnMouseUp(x, y);
  textView->OnMouseUp(control);
  return control;
}

void AHelpScreen::OnCommand(OClipControl* control) {
  AFramedWnd::OnCommand(control);
  // A completed click moves the text one step more, and a release on the slider ends the drag.
  textView->OnMouseDown(control);
  textView->OnTick();
  textView->OnMouseUp(control);
}

int AHelpScreen::OnKeyDown(int virtualKey, int modifiers) {
  switch (virtualKey) {
    case VK_ESCAPE:
      OnCancel();
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_RETURN:
    case VK_SPACE:
      AFramedWnd::OnKeyDown(virtualKey, modifiers);
      break;
    default:
      // Any other key goes to both the view and the engine.
      textView->OnKeyDown(virtualKey, modifiers);
      OEngine::OnKeyDown(virtualKey, modifiers);
      break;
  }
  // Every key reports 0, whichever branch took it.
  return 0;
}

int AHelpScreen::OnKeyUp() {
  // Key releases go only to the view.
  textView->OnKeyUp();
  return 0;
}
