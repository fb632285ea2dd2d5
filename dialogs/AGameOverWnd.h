// The dialog at the end of every game that is not a demo: the sound, a save, the final score in
// seven animated digits and, when the score earns a place, the name entry for the record.
#pragma once
#include "dialogs/AFramedWnd.h"

class AClipNum;
class AGameWnd;
class OClipButton;
class OClipEdit;

class AGameOverWnd : public AFramedWnd {
 public:
  AGameOverWnd(OWindow* window, int x, int y, int width, int height);
  ~AGameOverWnd() override;

  // Asks for a new game, saves, shows the score, plays the sound and offers the entry or not.
  void Show(OEngine** current) override;
  bool Init() override;
  // With the entry: adds the record, saves, closes and opens the high-score dialog; the new game
  // starts when the game screen ticks again. Without: a new game, then close.
  void OnOk() override;
  // A new game, then close; no record.
  void OnCancel() override;
  // The session ends while the entry is open (a close, a signal, a lost display): the record
  // goes into the table with the name in the box, as OK adds it, before the closing save. The
  // dialog stays; nothing is saved here. False when no entry is open.
  bool KeepOfferedRecord();

  OClip* backgroundPicture = nullptr;
  OClip* scoreCaption = nullptr;
  // In the clip list only while the entry is offered.
  OClip* nameCaption = nullptr;
  OClipButton* ok = nullptr;
  // Exist only while the entry is offered.
  OClipButton* cancel = nullptr;
  AClipNum* scoreDisplay = nullptr;
  OClipEdit* nameEdit = nullptr;
  unsigned char nameEntryShown = 0;

 private:
  void OfferEntry();
  void WithdrawEntry();
  void AddRecord(AGameWnd& game);
};
