// The confirmation before the high-score records of the current kind and level are erased.
#pragma once
#include "dialogs/AFramedWnd.h"

class OClipButton;

class AClearTop10Wnd : public AFramedWnd {
 public:
  AClearTop10Wnd(OWindow* window, int x, int y, int width, int height);
  ~AClearTop10Wnd() override;

  bool Init() override;
  void OnOk() override;
  void OnCancel() override;

 private:
  OClipButton* ok;
  OClipButton* cancel;
  OClip* picture;
};
