// The high-score dialog: the ten best records of the current kind and level under its title;
// OK closes, "clear" erases the category after a confirmation, "publish" opens the score server's
// address with the category's best record scrambled into it, and closes.
#pragma once
#include "dialogs/AFramedWnd.h"

class OClipButton;
class OText;

class ATop10Wnd : public AFramedWnd {
 public:
  ATop10Wnd(OWindow* window, int x, int y, int width, int height);
  ~ATop10Wnd() override;

  void OnCommand(OClipControl* control) override;
  // The clear confirmation's answer.
  void OnChildClosed(OEngine* child, int result) override;
  void Show(OEngine** current) override;
  bool Init() override;
  void OnOk() override;
  // Esc only: there is no Cancel button.
  void OnCancel() override;

  // Fills the rows and the title from the game screen's table.
  void Refresh();
  // Erases the current kind and level's records and saves.
  void ClearCurrent();
  // Opens the results address of the category's best record (nothing when it has none); closes.
  void Publish();

  static constexpr int kRowTexts = 21;  // 0-9 names, 10-19 scores, 20 the title
  OClipButton* ok = nullptr;
  OClipButton* publishButton = nullptr;
  OClipButton* clearButton = nullptr;
  OText* rowTexts[kRowTexts] = {};
  OClip* backgroundPicture = nullptr;
};
