// Game-over dialog.
#include "dialogs/AGameOverWnd.h"

#include <cstring>
#include <ctime>

#include "dialogs/ScoreRecord.h"
#include "dialogs/TheGame.h"
#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipEdit.h"
#include "engine/sound/OSound.h"
#include "engine/text/AClipNum.h"

namespace {

constexpr int kSoundJumpingWon = 1;
constexpr int kSoundGameOver = 2;
constexpr int kScoreDigits = 7;
constexpr int kButtonsY = 175;
constexpr int kLoneOkY = 165;
// The background's two looks, and where each has its score panel: short above the name entry,
// filling the room down to the lone OK without it. Both keep clear of the title band.
constexpr int kEntryLook = 0, kLoneOkLook = 1;
constexpr int kEntryCaptionY = 44, kEntryDigitsY = 72;
constexpr int kLoneCaptionY = 71, kLoneDigitsY = 103;

// localtime_r writes into a struct the caller owns, so no static buffer shared with other
// localtime calls is touched.
std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

AGameOverWnd::AGameOverWnd(OWindow* ownWindow, int x, int y, int w, int h)
    : AFramedWnd(ownWindow, x, y, w, h),
      backgroundPicture(new OClip()),
      scoreCaption(new OClip()),
      nameCaption(new OClip()),
      ok(new OClipButton()) {}

AGameOverWnd::~AGameOverWnd() {
  delete scoreDisplay;  // takes its digits off this screen, which still stands
  scoreDisplay = nullptr;
  // The cancel button and the name box are null when no entry is open; DeleteIfUnlisted skips
  // null, and clips still in the list are left for the screen to delete.
  for (OClip* clip : {backgroundPicture, scoreCaption, nameCaption, static_cast<OClip*>(ok),
                      static_cast<OClip*>(cancel), static_cast<OClip*>(nameEdit)})
    DeleteIfUnlisted(clip);
}

bool AGameOverWnd::Init() {
  ok->Load("clp/but_ok.clp");
  ok->SetFrame(0, 0);
  okButton = ok;
  backgroundPicture->Load("clp/bg_gameover.clp");
  background = backgroundPicture;
  // The button and the picture must be in place before the base Init, which adds okButton as a
  // control and centres background at y 0. The lines after it then pin the picture to the corner
  // at z 4.
  AFramedWnd::Init();
  backgroundPicture->x = 0;
  backgroundPicture->y = 0;
  backgroundPicture->z = 4;

  scoreCaption->Load("clp/your_score.clp");
  scoreCaption->x = (width - scoreCaption->width) / 2;
  scoreCaption->y = kEntryCaptionY;
  const AGameWnd* game = TheGame();
  // The digits start at the caption's left edge. The value is read here once and set again at
  // every Show, because the score changes between games.
  scoreDisplay = new AClipNum(this, game ? game->score : 0, kScoreDigits, scoreCaption->x, kEntryDigitsY, -2, 0);
  ok->x = (width - ok->width) / 2;
  ok->y = kButtonsY;
  AddClip(scoreCaption);
  SortClips();
  return true;
}

void AGameOverWnd::Show(OEngine** current) {
  AGameWnd* game = TheGame();
  newGameRequested = true;
  // Saving before the dialog appears puts the game's state on disk whichever button later ends the
  // dialog.
  if (game) game->SaveOptions();
  const int score = game ? game->score : 0;
  if (scoreDisplay) scoreDisplay->SetValue(score, false);
  soundBank.Play(game && game->GameOverState() == 2 ? kSoundJumpingWon : kSoundGameOver, true);

  // The entry is offered only when the score would earn a place among the records for the current
  // kind and level; without a game nothing can be recorded.
  const bool offered =
      game && vortaline::EarnsPlace(game->scoresTable, vortaline::CategoryText(game->gameKind, game->level), score);
  if (offered)
    OfferEntry();
  else
    WithdrawEntry();
  // The background's look, the caption and the digits move together, so each look keeps its own
  // score panel.
  backgroundPicture->SetFrame(0, offered ? kEntryLook : kLoneOkLook);
  scoreCaption->y = offered ? kEntryCaptionY : kLoneCaptionY;
  if (scoreDisplay) scoreDisplay->SetTop(offered ? kEntryDigitsY : kLoneDigitsY);
  // Sorted again because OfferEntry may just have added the caption, the Cancel button and the
  // name box.
  SortClips();
  AFramedWnd::Show(current);
}

void AGameOverWnd::OfferEntry() {
  // WithdrawEntry deletes the caption and nulls it, so a later offer makes a fresh one. A caption
  // kept from an earlier offer already has frames and is not loaded twice.
  if (!nameCaption) nameCaption = new OClip();
  if (nameCaption->frameCount == 0 && nameCaption->sequenceCount == 0) nameCaption->Load("clp/enter_name.clp");
  nameCaption->x = (width - nameCaption->width) / 2;
  nameCaption->y = 95;
  if (!IsListed(nameCaption)) AddClip(nameCaption);

  // With the entry shown, OK stands 10 px from the left side and Cancel 10 px from the right, both
  // at kButtonsY.
  ok->x = 10;
  ok->y = kButtonsY;
  ok->z = -1;

  // Any Cancel from an earlier Show is taken off and deleted first. cancelButton is cleared so
  // that it never holds the freed pointer while the new button is built.
  DiscardClip(cancel);
  cancelButton = nullptr;
  cancel = new OClipButton();
  cancel->Load("clp/but_cancel.clp");
  cancel->SetFrame(0, 0);
  cancel->x = width - cancel->width - 10;
  cancel->y = kButtonsY;
  cancel->z = -1;
  cancelButton = cancel;
  AddControl(cancel);

  // The box is rebuilt at every offer, so text typed into an earlier one does not carry over; its
  // text is refilled from the stored name below.
  DiscardClip(nameEdit);
  nameEdit = new OClipEdit();
  nameEdit->Load("clp/edit.clp");
  nameEdit->x = (width - nameEdit->width) / 2;
  nameEdit->y = 125;
  nameEdit->z = -1;
  nameEdit->textStyle.textColour = 0x0C0C0C;
  nameEdit->textStyle.pointSize = 13;
  std::strcpy(nameEdit->textStyle.faceName, "Times New Roman");
  nameEdit->textStyle.flags = 3;
  nameEdit->marginX = 18;
  nameEdit->marginY = 16;
  nameEdit->boxWidth = nameEdit->width - 20;
  nameEdit->boxHeight = nameEdit->height - 5;
  nameEdit->maxLength = vortaline::kNameLength;
  // The last name comes from the save file: what typing could not enter stays out here too.
  const AGameWnd* game = TheGame();
  nameEdit->text = vortaline::PrintableOnly(game ? game->playerName : std::string());
  // Cutting the text to kNameLength means the box never starts with more characters than it lets
  // the player type.
  if (nameEdit->text.size() > size_t(vortaline::kNameLength)) nameEdit->text.resize(size_t(vortaline::kNameLength));
  nameEdit->RenderText();
  nameEdit->SetFocus(true);
  AddControl(nameEdit);
  // OnOk and KeepOfferedRecord read this flag to decide whether a record is added.
  nameEntryShown = 1;
}

// Deletes and nulls everything OfferEntry made and puts OK back in the centre at kLoneOkY. With
// nothing offered, only OK's position changes, since DiscardClip skips null.
void AGameOverWnd::WithdrawEntry() {
  DiscardClip(nameEdit);
  DiscardClip(nameCaption);
  DiscardClip(cancel);
  cancelButton = nullptr;
  ok->x = (width - ok->width) / 2;
  ok->y = kLoneOkY;
  nameEntryShown = 0;
}

void AGameOverWnd::OnOk() {
  AGameWnd* game = TheGame();
  // Without an entry, OK behaves exactly as Cancel does.
  if (!nameEntryShown || !game) {
    OnCancel();
    return;
  }
  // The record is added and saved before Close. The high-score dialog opens after Close, over the
  // screen that became current when this dialog went away.
  AddRecord(*game);
  game->SaveOptions();
  Close(0);
  if (top10Screen) top10Screen->Show(&currentScreen);
}

void AGameOverWnd::AddRecord(AGameWnd& game) {
  const std::string category = vortaline::CategoryText(game.gameKind, game.level);
  // When no box exists, EntryName receives an empty string.
  const std::string name = vortaline::EntryName(nameEdit ? nameEdit->text : std::string());
  // The stored name is what OfferEntry places in the box after the next game.
  game.playerName = name;
  game.scoresTable.AddRecordLine(vortaline::RecordLine(vortaline::RecordDate(LocalNow()), name, category, game.score));
}

bool AGameOverWnd::KeepOfferedRecord() {
  AGameWnd* game = TheGame();
  // Open while it has an opener; after OK or Cancel it has none.
  if (!nameEntryShown || !currentRef || !game) return false;
  AddRecord(*game);
  nameEntryShown = 0;  // added once, whatever ends the session after
  return true;
}

void AGameOverWnd::OnCancel() {
  if (AGameWnd* game = TheGame()) game->NewGame();
  Close(0);
}
