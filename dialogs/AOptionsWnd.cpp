// Options dialog.
#include "dialogs/AOptionsWnd.h"

#include <algorithm>

#include "dialogs/AProgressBar.h"
#include "dialogs/TheGame.h"
#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipCheckBox.h"

namespace {

constexpr int kSpeedCount = 4;

// Values from a damaged save file must still name a box.
int ClampLevel(int level) { return std::clamp(level, 0, 2); }

}  // namespace

AOptionsWnd::AOptionsWnd(OWindow* ownWindow, int x, int y, int w, int h)
    : AFramedWnd(ownWindow, x, y, w, h),
      ok(new OClipButton()),
      cancel(new OClipButton()),
      noviceBox(new OClipCheckBox()),
      expertBox(new OClipCheckBox()),
      masterBox(new OClipCheckBox()),
      soundBox(new OClipCheckBox()),
      autosaveBox(new OClipCheckBox()) {}

// speedRow goes first, because its destructor takes its boxes off this screen, which must still
// stand. After that, only clips that were never listed are deleted.
AOptionsWnd::~AOptionsWnd() {
  delete speedRow;
  speedRow = nullptr;
  for (OClip* clip : {static_cast<OClip*>(ok), static_cast<OClip*>(cancel), static_cast<OClip*>(noviceBox),
                      static_cast<OClip*>(expertBox), static_cast<OClip*>(masterBox), backgroundClip,
                      static_cast<OClip*>(soundBox), static_cast<OClip*>(autosaveBox)})
    DeleteIfUnlisted(clip);
}

bool AOptionsWnd::Init() {
  backgroundClip = new OClip();
  backgroundClip->Load("clp/bg_options.clp");
  backgroundClip->x = 0;
  backgroundClip->y = 0;
  AddClip(backgroundClip);

  ok->Load("clp/but_ok.clp");
  ok->SetFrame(0, 0);
  ok->x = 50;
  ok->y = 425;
  ok->z = -4;
  cancel->Load("clp/but_cancel.clp");
  cancel->SetFrame(0, 0);
  cancel->x = width - cancel->width - 50;
  cancel->y = 425;
  cancel->z = -4;
  okButton = ok;
  cancelButton = cancel;
  // With background left null, the base Init only adds OK and Cancel as controls and sorts; it
  // places no picture.
  AFramedWnd::Init();

  // The box at index i stands for level i, which is how ShowLevel and OnMouseUp match boxes to
  // selectedLevel.
  const int levelY[3] = {78, 130, 180};
  OClipCheckBox* levelBoxes[3] = {noviceBox, expertBox, masterBox};
  for (int i = 0; i < 3; ++i) {
    levelBoxes[i]->Load("clp/radiobutton.clp");
    levelBoxes[i]->x = 70;
    levelBoxes[i]->y = levelY[i];
    levelBoxes[i]->z = -1;
    AddControl(levelBoxes[i]);
  }
  soundBox->Load("clp/checkbox.clp");
  soundBox->x = 57;
  soundBox->y = 325;
  soundBox->z = -1;
  AddControl(soundBox);
  autosaveBox->Load("clp/checkbox.clp");
  autosaveBox->x = 57;
  autosaveBox->y = 365;
  autosaveBox->z = -1;
  AddControl(autosaveBox);

  speedRow = new AProgressBar(this, kSpeedCount, 50, 280, nullptr, 0);
  // A speed of 7 from a damaged save is clamped to 3, the last box.
  if (const AGameWnd* game = TheGame()) speedRow->SetValue(std::clamp(game->gameSpeed, 0, kSpeedCount - 1));
  return true;
}

void AOptionsWnd::Show(OEngine** current) {
  AGameWnd* game = TheGame();
  // A demo brings its own options and restores the player's game when it stops, which would undo
  // whatever is chosen here: the player's own options are the ones to edit.
  if (game && game->demoRunning) game->StopDemo();
  if (game) {
    speedRow->SetValue(std::clamp(game->gameSpeed, 0, kSpeedCount - 1));
    // Both fields start equal, so OnOk can tell whether the level was changed. A saved level of 5
    // shows as index 2.
    selectedLevel = levelAtOpening = ClampLevel(game->level);
    if (game->soundOn)
      soundBox->Check();
    else
      soundBox->Uncheck();
    if (game->autosave)
      autosaveBox->Check();
    else
      autosaveBox->Uncheck();
  }
  // Without a game, the boxes show whatever was selected last.
  ShowLevel(selectedLevel);
  AFramedWnd::Show(current);
}

void AOptionsWnd::ShowLevel(int level) {
  OClipCheckBox* levelBoxes[3] = {noviceBox, expertBox, masterBox};
  for (int i = 0; i < 3; ++i) {
    if (i == level)
      levelBoxes[i]->Check();
    else
      levelBoxes[i]->Uncheck();
  }
}

OClipControl* AOptionsWnd::OnMouseUp(int x, int y) {
  OClipControl* c = AFramedWnd::OnMouseUp(x, y);
  // dynamic_cast yields null for controls that are not check boxes, and OnClick ignores null and
  // any box outside the row, so other clicks leave the speed alone.
  if (speedRow) speedRow->OnClick(dynamic_cast<OClipCheckBox*>(c));
  OClipCheckBox* levelBoxes[3] = {noviceBox, expertBox, masterBox};
  for (int i = 0; i < 3; ++i) {
    if (c && c == levelBoxes[i]) {
      // Its own release may have unchecked it: a radio box stays on.
      selectedLevel = i;
      ShowLevel(i);
    }
  }
  return c;
}

void AOptionsWnd::OnOk() {
  // Only a level change needs the confirmation; otherwise the dialog closes with 0 at once.
  if (selectedLevel == levelAtOpening) {
    Close(0);
    return;
  }
  // The dialog stays open, and the answer arrives later in OnChildClosed.
  if (restartScreen) restartScreen->Show(&currentScreen);
}

void AOptionsWnd::OnChildClosed(OEngine* child, int result) {
  // Closings of any other child are ignored.
  if (!child || child != restartScreen) return;
  if (result == 0) {
    // The game screen takes the options inside this close, then starts at the new level.
    Close(0);
    if (AGameWnd* game = TheGame()) game->NewGame();
    return;
  }
  // Declined: the level goes back to the one at opening, while sound, autosave and speed keep
  // their edits.
  selectedLevel = levelAtOpening;
  ShowLevel(selectedLevel);
}

// Closes with 1, not the 0 that OK closes with.
void AOptionsWnd::OnCancel() { Close(1); }

bool AOptionsWnd::ChosenSound() const { return soundBox->checked != 0; }

bool AOptionsWnd::ChosenAutosave() const { return autosaveBox->checked != 0; }

// Without a row, the speed is 0.
int AOptionsWnd::ChosenSpeed() const { return speedRow ? speedRow->value : 0; }
