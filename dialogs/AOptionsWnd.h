// The options dialog: the level (three radio boxes), sound and autosave (two check boxes) and the
// game speed (the speed row). The game screen takes the choices when it closes with OK; a changed
// level passes only after the new-game confirmation.
#pragma once
#include "dialogs/AFramedWnd.h"
#include "game/AGameWnd.h"

class AProgressBar;
class OClipButton;
class OClipCheckBox;

class AOptionsWnd : public AFramedWnd, public AOptionsChoice {
 public:
  AOptionsWnd(OWindow* window, int x, int y, int width, int height);
  ~AOptionsWnd() override;

  // After the controls answered: the speed row and the level boxes' radio rule.
  OClipControl* OnMouseUp(int x, int y) override;
  // The new-game confirmation's answer to a level change.
  void OnChildClosed(OEngine* child, int result) override;
  // Loads the game screen's options into the controls.
  void Show(OEngine** current) override;
  bool Init() override;
  void OnOk() override;
  void OnCancel() override;

  int ChosenLevel() const override { return selectedLevel; }
  bool ChosenSound() const override;
  bool ChosenAutosave() const override;
  int ChosenSpeed() const override;

  OClipButton* ok = nullptr;
  OClipButton* cancel = nullptr;
  OClipCheckBox* noviceBox = nullptr;
  OClipCheckBox* expertBox = nullptr;
  OClipCheckBox* masterBox = nullptr;
  // background stays null: this picture is placed as it is.
  OClip* backgroundClip = nullptr;
  int levelAtOpening = 0;
  OClipCheckBox* soundBox = nullptr;
  OClipCheckBox* autosaveBox = nullptr;
  AProgressBar* speedRow = nullptr;
  int selectedLevel = 0;

 private:
  void ShowLevel(int level);
};
