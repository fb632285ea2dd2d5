// High-score dialog and result publishing.
#include "dialogs/ATop10Wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/ResultPublishing.h"
#include "dialogs/ScoreRecord.h"
#include "dialogs/TheGame.h"
#include "engine/bitmap/TextRenderer.h"
#include "engine/clip/OClipButton.h"
#include "engine/text/OText.h"
#include "engine/text/TextPages.h"
#include "engine/window/OWindow.h"

namespace {

// rowTexts holds the names at 0..9, the scores at 10..19 and the title at index kTitle.
constexpr int kTitle = 20;
constexpr int kOkY = 470;
constexpr int kLayoutLeft = 0, kLayoutCentre = 2, kLayoutRight = 4;
constexpr char kBlankRow[] = "  ";

// All table texts share these settings; only the colour and the size differ between the rows and
// the title.
OFontInfo Style(int textColour, int pointSize) {
  OFontInfo style;
  style.textColour = textColour;
  style.backColour = 0x000100;  // keyed out when drawn
  style.flags = 3;
  style.charSet = 1;
  style.pointSize = pointSize;
  std::strcpy(style.faceName, "Times New Roman");
  return style;
}

const OFontInfo& RowStyle() {
  // A function-local static is built once on first use, so the returned reference stays valid for
  // the program's life.
  static const OFontInfo style = Style(0xC1F6FF, 12);
  return style;
}

const OFontInfo& TitleStyle() {
  static const OFontInfo style = Style(0xF0DC14, 14);
  return style;
}

// A name the entry box accepts (15 letters) can be wider than its row in the row's size: it
// is drawn a point smaller at a time until it fits, so the table shows every name whole. The
// text clip wraps 10 px short of its width, counting a blank after the last word.
constexpr int kTextClipRoom = 10, kSmallestNamePoints = 8;

OFontInfo NameStyle(const std::string& name, int rowWidth) {
  OFontInfo style = RowStyle();
  // Starts at the row size of 12 points and stops at the first size that fits, or at 8 points even
  // if the name is still too wide. A name 205 px wide with a 4 px blank gives 205 + 4 + 1 = 210
  // against 200 allowed in a 210 px row, so 11 points is measured next.
  for (; style.pointSize > kSmallestNamePoints; --style.pointSize) {
    int widest = 0, lineHeight = 0, blank = 0, paragraphs = 0;
    MeasureParagraphs(name, style, widest, lineHeight, blank, paragraphs);
    // One pixel more for the drop shadow.
    if (widest + blank + 1 <= rowWidth - kTextClipRoom) break;
  }
  return style;
}

// The rows' tops; a name drawn smaller moves down so that it stands on its score's baseline.
constexpr int kRowTop = 81, kRowPitch = 39;

int NameTop(int row, const OFontInfo& nameStyle) {
  vortaline::TextRenderer& fonts = vortaline::TextRenderer::Instance();
  // If the row style's ascent is 11 and a smaller name style's is 9, the name is drawn 2 px below
  // the row top. A larger ascent never moves it up.
  return kRowTop + kRowPitch * row + std::max(0, fonts.Ascent(RowStyle()) - fonts.Ascent(nameStyle));
}

// Only the position and size are set here; the style and the text come with SetText later.
OText* MakeText(int x, int y, int w, int h) {
  OText* text = new OText();
  text->x = x;
  text->y = y;
  text->width = w;
  text->height = h;
  return text;
}

}  // namespace

ATop10Wnd::ATop10Wnd(OWindow* ownWindow, int x, int y, int w, int h)
    : AFramedWnd(ownWindow, x, y, w, h), ok(new OClipButton()) {
  for (int i = 0; i < 10; ++i) {
    // Names and scores share the row's top, so the same style puts them on one baseline.
    rowTexts[i] = MakeText(45, kRowTop + kRowPitch * i, 210, 38);
    // The score column is 120 px wide at x 295, right of the 210 px name column.
    rowTexts[10 + i] = MakeText(295, kRowTop + kRowPitch * i, 120, 38);
  }
}

ATop10Wnd::~ATop10Wnd() {
  // The clear and publish buttons and the picture are made in Init and stay null without it;
  // DeleteIfUnlisted skips null.
  for (OClip* clip : {static_cast<OClip*>(ok), static_cast<OClip*>(publishButton),
                      static_cast<OClip*>(clearButton), backgroundPicture})
    DeleteIfUnlisted(clip);
  for (OText* text : rowTexts) DeleteIfUnlisted(text);
}

bool ATop10Wnd::Init() {
  backgroundPicture = new OClip();
  backgroundPicture->Load("clp/bg_top10.clp");
  background = backgroundPicture;
  ok->Load("clp/but_ok.clp");
  ok->SetFrame(0, 0);
  ok->x = (width - ok->width) / 2;
  ok->y = kOkY;
  ok->z = -4;
  okButton = ok;
  // The base Init adds OK and centres the background; the picture is then pinned to the corner at
  // z 13.
  AFramedWnd::Init();
  backgroundPicture->x = 0;
  backgroundPicture->y = 0;
  backgroundPicture->z = 13;

  clearButton = new OClipButton();
  clearButton->Load("clp/but_clear.clp");
  clearButton->SetFrame(0, 0);
  clearButton->x = 20;
  clearButton->y = 460;
  clearButton->z = -4;
  AddControl(clearButton);
  publishButton = new OClipButton();
  publishButton->Load("clp/but_publish.clp");
  publishButton->SetFrame(0, 0);
  publishButton->x = width - publishButton->width - 20;
  publishButton->y = 460;
  publishButton->z = -4;
  AddControl(publishButton);

  rowTexts[kTitle] = MakeText(0, 48, 425, 50);
  rowTexts[kTitle]->shadow = 0;
  rowTexts[kTitle]->SetText(kBlankRow, kLayoutLeft, nullptr);
  AddClip(rowTexts[kTitle]);
  for (int i = 0; i < 10; ++i) {
    for (OText* text : {rowTexts[i], rowTexts[10 + i]}) {
      text->z = -1;
      text->stopped = 1;
      text->shadow = 1;
      text->SetText(kBlankRow, kLayoutLeft, nullptr);
      AddClip(text);
    }
  }
  return true;
}

void ATop10Wnd::Show(OEngine** current) {
  // Refreshing at every Show means records added just before, as by the game-over OK, appear in
  // the table.
  Refresh();
  AFramedWnd::Show(current);
}

void ATop10Wnd::Refresh() {
  // All twenty rows go blank first, so rows beyond the category's record count show nothing left
  // from an earlier refresh.
  for (int i = 0; i < 20; ++i) {
    rowTexts[i]->Clear();
    rowTexts[i]->shadow = 1;
    rowTexts[i]->SetText(kBlankRow, kLayoutLeft, nullptr);
  }
  const AGameWnd* game = TheGame();
  const int kind = game ? game->gameKind : 0;
  const int level = game ? game->level : 0;
  size_t filled = 0;
  if (game) {
    std::vector<int> scores;
    // Up to kShownRecords best records of the current kind and level, with their scores filled in
    // the same order.
    const auto best = vortaline::BestOfCategory(game->scoresTable, vortaline::CategoryText(kind, level),
                                                vortaline::kShownRecords, &scores);
    filled = best.size();
    for (size_t k = 0; k < best.size(); ++k) {
      char scoreText[16];
      // %8d pads on the left to eight characters: 1234 becomes four spaces and then 1234, and the
      // right layout lines the digits up.
      std::snprintf(scoreText, sizeof scoreText, "%8d", scores[k]);
      OText* name = rowTexts[k];
      OText* score = rowTexts[10 + k];
      name->Clear();
      score->Clear();
      const OFontInfo nameStyle = NameStyle(best[k]->name, name->width);
      name->y = NameTop(static_cast<int>(k), nameStyle);
      name->SetText(best[k]->name, kLayoutLeft, &nameStyle);
      score->SetText(scoreText, kLayoutRight, &RowStyle());
    }
  }
  OText* title = rowTexts[kTitle];
  if (title) {
    title->Clear();
    title->SetText(vortaline::LevelTitle(kind, level), kLayoutCentre, &TitleStyle());
  }
  // Clear and publish appear only when the category has at least one record; an empty table shows
  // OK alone.
  SetClipVisible(clearButton, filled > 0);
  SetClipVisible(publishButton, filled > 0);
  // The two centrings differ by a pixel for odd widths.
  ok->x = filled > 0 ? (width - ok->width) / 2 : width / 2 - ok->width / 2;
  ok->y = kOkY;
  ok->z = -4;
  // Sorted again after the visibility and position changes.
  SortClips();
}

void ATop10Wnd::OnCommand(OClipControl* control) {
  // The base runs OnOk for the OK button. This dialog has no cancelButton, so only OK matches
  // there.
  AFramedWnd::OnCommand(control);
  if (!control) return;
  if (control == publishButton) {
    Publish();
  } else if (control == clearButton) {
    // The confirmation's answer comes back through OnChildClosed.
    if (clearTop10Screen) clearTop10Screen->Show(&currentScreen);
  }
}

void ATop10Wnd::OnChildClosed(OEngine* child, int result) {
  // Only a confirmed answer, result 0, from the clear dialog erases anything.
  if (!child || child != clearTop10Screen || result != 0) return;
  ClearCurrent();
  Refresh();
}

void ATop10Wnd::ClearCurrent() {
  AGameWnd* game = TheGame();
  if (!game) return;
  // Only the current kind and level lose their records; other categories stay, and the change is
  // saved at once.
  game->scoresTable.EraseKind(vortaline::CategoryText(game->gameKind, game->level));
  game->SaveOptions();
  Refresh();
}

void ATop10Wnd::Publish() {
  const AGameWnd* game = TheGame();
  if (game) {
    std::vector<int> scores;
    const auto best = vortaline::BestOfCategory(
        game->scoresTable, vortaline::CategoryText(game->gameKind, game->level), 1, &scores);
    if (!best.empty()) {
      // The category's best, whoever made it; the name reaches the address only as digits.
      const std::string message = std::to_string(scores[0]) + '\t' +
                                  std::to_string(vortaline::GameNumber(game->gameKind, game->level)) + '\t' +
                                  best[0]->name + vortaline::ScoreFragment();
      std::string digits;
      vortaline::ScrambleResults(message, digits);
      // The scrambled digits are appended to the server address and passed to ShellOpen.
      ShellOpen((vortaline::ScoreServerUrl() + digits).c_str());
    }
  }
  // The dialog closes with 0 whether or not there was a record to publish.
  Close(0);
}

void ATop10Wnd::OnOk() { Close(0); }

// Esc closes with 1; the opener sees a different result from the OK button's 0.
void ATop10Wnd::OnCancel() { Close(1); }
