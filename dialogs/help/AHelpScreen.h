// The help screen: the help text in a scrolling file view over its background, and a Play button
// that closes it. Created and laid out once; every opening starts at the top.
#pragma once
#include "dialogs/AFramedWnd.h"

class AFileView;
class OClip;
class OClipButton;
class OWindow;
struct OFontInfo;

class AHelpScreen : public AFramedWnd {
 public:
  AHelpScreen(OWindow* window, int x, int y, int width, int height, OClip* background = nullptr);
  ~AHelpScreen() override;

  void OnTick(int elapsedMs) override;
  OClipControl* OnMouseDown(int x, int y) override;
  OClipControl* OnMouseUp(int x, int y) override;
  // Esc cancels; the arrows, Enter and Space go to the dialog base; other keys scroll the text.
  int OnKeyDown(int virtualKey, int modifiers) override;
  int OnKeyUp() override;
  void OnCommand(OClipControl* control) override;
  void Show(OEngine** current) override;
  void Close(int result) override;
  bool Init() override;
  void OnOk() override { Close(0); }
  void OnCancel() override { Close(1); }

  // The help text's look: pale cyan bold italic Times 12 on the panel's violet.
  static OFontInfo TextStyle();

  OClipButton* playButton = nullptr;  // also okButton
  OClipButton* upTemplate = nullptr;
  OClipButton* downTemplate = nullptr;
  OClipButton* sliderTemplate = nullptr;
  OClip* backgroundClip = nullptr;
  AFileView* textView = nullptr;

 private:
  void PlacePlayButton();
};
