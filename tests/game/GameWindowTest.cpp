// The game window: the drag strip, the game-kind boxes and the restart confirmation, menu buttons
// (none while the game is over), closing, web addresses and the options dialog's result.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipCheckBox.h"
#include "engine/window/OWindow.h"
#include "game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;
using gametest::StandInDialog;

// The first eight entries of hudClips are the game-kind check boxes; this cast is how CheckedBoxes
// and the layout test read their checked state.
OClipCheckBox* Box(AMyGame& g, int i) { return static_cast<OClipCheckBox*>(g.hudClips[i]); }

// The clip's x is truncated before half the width is added. For example, x 100.7 with width 31
// gives 100 + 15 = 115.
int CentreX(const OClip* clip) { return int(clip->x) + clip->width / 2; }
int CentreY(const OClip* clip) { return int(clip->y) + clip->height / 2; }

using Host = fixtures::HeadlessWindow;

// The five title tabs, right to left, and how each shows that its click was taken.
struct Tab {
  // Used only in SCOPED_TRACE and failure messages.
  const char* name;
  // A pointer to member, so the one table serves every fresh AMyGame that FreshTabs builds.
  OClipButton* AMyGame::*button;
  // Reads the global screens or the host's backend counters. The minimise and mail checks expect
  // exactly one event, so they only hold on a host that has just been built.
  bool (*answered)(const Host&);
};
// The index order (0 close, 1 full screen, 2 minimise, 3 help, 4 mail) is the order the
// drag-overlap test's fired lambda reports in, so the two must stay aligned.
const Tab kTabs[] = {
    {"close", &AMyGame::closeButton, [](const Host&) { return currentScreen == exitScreen; }},
    {"full screen", &AMyGame::fullScreenButton, [](const Host& h) { return h.window.fullScreen != 0; }},
    {"minimise", &AMyGame::minimiseButton, [](const Host& h) { return h.backend.minimiseCount == 1; }},
    {"help", &AMyGame::helpButton, [](const Host&) { return currentScreen == helpScreen; }},
    {"mail", &AMyGame::mailButton, [](const Host& h) { return h.backend.openedUrls.size() == 1; }}};

class GameWindowTest : public GameScreenTest {
 protected:
  void Press(const OClip* clip) { Click(CentreX(clip), CentreY(clip)); }
  // After any settled kind change exactly one box is expected checked, and while the restart
  // dialog asks, none.
  int CheckedBoxes() {
    int count = 0;
    for (int i = 0; i < 8; ++i) count += Box(*game, i)->checked ? 1 : 0;
    return count;
  }
  // A game screen of its own for one tab click, its dialogs there to be opened; the close tab
  // asks first.
  AMyGame& FreshTabs() {
    // Rebuilding the host resets minimiseCount and openedUrls to zero and renews the save folder,
    // which the answered checks in kTabs count on.
    TearDown();
    SetUp();
    AMyGame& g = Start(2);
    WithDialogs();
    help = std::make_unique<StandInDialog>(&host->window);
    helpScreen = help.get();
    // With autosave off the close tab opens exitScreen instead of destroying the window, so its
    // answer can be seen and undone.
    g.autosave = false;
    return g;
  }
  // Puts back what a tab's click changed.
  void UndoTab() {
    if (host->window.fullScreen) host->window.LeaveFullScreen();
    // Any dialog a tab opened is closed with result 1 so that currentScreen returns to the game.
    if (currentScreen != game.get()) currentScreen->Close(1);
    // The global is cleared before the dialog it points at is destroyed.
    helpScreen = nullptr;
    help.reset();
  }
  std::unique_ptr<StandInDialog> help;
  // What the window shows where a clip stands.
  std::vector<uint32_t> Shown(const OClip* clip) const {
    // Pixels are read row by row over the clip's box, so two snapshots compare equal only if every
    // pixel matches.
    std::vector<uint32_t> pixels;
    for (int y = int(clip->y); y < int(clip->y) + clip->height; ++y)
      for (int x = int(clip->x); x < int(clip->x) + clip->width; ++x) pixels.push_back(host->backend.Pixel(x, y));
    return pixels;
  }
};

TEST_F(GameWindowTest, TheFurnitureStandsWhereItBelongs) {
  AMyGame& g = Start(2);
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(g.hudClips[i], nullptr);
    // Each kind box stands 13 rows above its entry in kindBoxY.
    EXPECT_EQ(int(g.hudClips[i]->x), kindBoxX[i]);
    EXPECT_EQ(int(g.hudClips[i]->y), kindBoxY[i] - 13);
  }
  OClipButton* strip[5] = {g.closeButton, g.fullScreenButton, g.minimiseButton, g.helpButton, g.mailButton};
  for (OClipButton* button : strip) ASSERT_NE(button, nullptr) << "the mail button's file is \"but_Mail.clp\"";
  // The close tab overhangs the right edge by 6 pixels.
  EXPECT_EQ(int(g.closeButton->x), 800 - g.closeButton->width + 6);
  // Each tab stands to the left of the one before it and overlaps it by 7 columns. With widths of
  // 40: close is at 766, full screen at 766 - 40 + 7 = 733, spanning 733..772, and it shares
  // columns 766..772.
  for (int k = 1; k < 5; ++k) EXPECT_EQ(int(strip[k]->x), int(strip[k - 1]->x) - strip[k]->width + 7);
  for (OClipButton* button : strip) EXPECT_EQ(int(button->y), -2);
  EXPECT_EQ(int(g.newGameButton->x), 675);
  EXPECT_EQ(int(g.demoButton->y), 279);
  EXPECT_EQ(g.backgroundColour, 0xFFFFFF);
  EXPECT_TRUE(g.squareBackground->visible);
  EXPECT_FALSE(g.hexBackground->visible);
  EXPECT_EQ(CheckedBoxes(), 1);
  EXPECT_TRUE(Box(g, buttonOfGameKind[2])->checked);
  // Kind 5 is odd, and odd kinds use the hex board, as CellPointX also assumes.
  g.gameKind = 5;
  g.NewGame();
  EXPECT_TRUE(g.hexBackground->visible);
  EXPECT_FALSE(g.squareBackground->visible);
  EXPECT_TRUE(Box(g, buttonOfGameKind[5])->checked);
  EXPECT_EQ(CheckedBoxes(), 1);
}

TEST_F(GameWindowTest, TheTopStripBesideTheTabsDragsTheWindow) {
  AMyGame& g = Start(2);
  // Row 21 is just below the drag strip, so no drag starts there; row 20 is its last row.
  EXPECT_EQ(g.OnMouseDown(400, 21), nullptr);
  EXPECT_FALSE(g.dragging);
  g.OnMouseUp(400, 21);
  EXPECT_EQ(g.OnMouseDown(400, 20), nullptr);
  EXPECT_TRUE(g.dragging);
  EXPECT_EQ(g.dragX, 400);
  EXPECT_EQ(g.dragY, 20);
  const int windowX = host->window.windowX, windowY = host->window.windowY;
  host->backend.cursorX = 400 + 30;
  host->backend.cursorY = 20 + 12;
  const size_t placements = host->backend.placements.size();
  // A single frame should move the window by the same (30, 12) that the cursor moved since the
  // press.
  Frames(1);
  ASSERT_EQ(host->backend.placements.size(), placements + 1);
  EXPECT_EQ(host->backend.placements.back().x, windowX + 30);
  EXPECT_EQ(host->backend.placements.back().y, windowY + 12);
  g.OnMouseUp(400, 20);
  EXPECT_FALSE(g.dragging);
}

// The tabs stand over the drag strip: each answers a first click wherever it lights up, and a
// press on one followed by a move drags nothing.
TEST_F(GameWindowTest, ATitleTabAnswersItsFirstClickWhereverItLightsUp) {
  for (const Tab& t : kTabs) {
    for (int y : {0, 8, 14, 19, 20}) {
      SCOPED_TRACE(testing::Message() << t.name << " tab, row " << y);
      // Each row and tab gets a fresh screen, because the answered checks count events from zero.
      AMyGame& g = FreshTabs();
      OClipButton* tab = g.*t.button;
      ASSERT_NE(tab, nullptr);
      const int x = CentreX(tab);
      ASSERT_EQ(g.OnMouseMove(x, y), tab) << "the tab does not light up here";
      EXPECT_EQ(tab->sequenceIndex, 2) << "the hover look";
      EXPECT_EQ(g.OnMouseDown(x, y), tab);
      EXPECT_FALSE(g.dragging);
      host->backend.cursorX = x + 30;
      host->backend.cursorY = y + 12;
      const size_t placements = host->backend.placements.size();
      Frames(1);
      // A press that lands on a tab must not start a window drag, even on rows of the drag strip.
      EXPECT_EQ(host->backend.placements.size(), placements) << "the window was dragged";
      g.OnMouseUp(x, y);
      EXPECT_TRUE(t.answered(*host)) << "the click did nothing";
      UndoTab();
    }
  }
}

// The tabs overlap their neighbours by 7 pixels. Under any point one tab lights, and a click
// there fires that one and no other.
TEST_F(GameWindowTest, WhereTabsOverlapOneLightsAndItIsTheOneTheClickFires) {
  AMyGame& g = Start(2);
  auto lit = [&] {
    std::vector<const Tab*> on;
    for (const Tab& t : kTabs)
      if ((g.*t.button)->sequenceIndex == 2) on.push_back(&t);
    return on;
  };
  std::vector<int> overlaps;  // columns two tabs share
  // The mail tab is the leftmost, so the scan covers every tab column.
  const int left = int((g.*kTabs[4].button)->x);
  for (int y : {0, 10, 20}) {
    for (int x = left; x < 800; ++x) {
      SCOPED_TRACE(testing::Message() << "row " << y << ", column " << x);
      OClipControl* under = g.OnMouseMove(x, y);
      const std::vector<const Tab*> on = lit();
      // The message is only built on failure, when there are at least two entries, so on[1] exists
      // whenever it is read.
      ASSERT_LE(on.size(), 1u) << on[0]->name << " and " << on[1]->name << " both light";
      if (!on.empty()) {
        EXPECT_EQ(under, g.*on[0]->button);
      }
      int hits = 0;
      for (const Tab& t : kTabs) hits += (g.*t.button)->InsideBox(x, y) ? 1 : 0;
      // Shared columns are collected on row 10 only, so each column is listed once.
      if (hits > 1 && y == 10) overlaps.push_back(x);
    }
  }
  // Four shared strips of 7 columns give at least 28 columns.
  ASSERT_GE(overlaps.size(), 4u * 7) << "the tabs no longer overlap; this test sees nothing";
  for (int x : overlaps) {
    SCOPED_TRACE(testing::Message() << "row 10, column " << x);
    // A new screen per column means that only the click at that column can have answered.
    AMyGame& fresh = FreshTabs();
    fresh.OnMouseMove(x, 10);
    const Tab* shown = nullptr;
    for (const Tab& t : kTabs)
      if ((fresh.*t.button)->sequenceIndex == 2) shown = &t;
    ASSERT_NE(shown, nullptr) << "no tab lights where two stand";
    EXPECT_EQ(fresh.OnMouseDown(x, 10), fresh.*shown->button);
    for (const Tab& t : kTabs)
      if (&t != shown) {
        EXPECT_NE((fresh.*t.button)->sequenceIndex, 2) << t.name << " lights under the press";
      }
    fresh.OnMouseUp(x, 10);
    for (const Tab& t : kTabs)
      EXPECT_EQ(t.answered(*host), &t == shown) << t.name << (&t == shown ? " did not answer" : " answered");
    UndoTab();
  }
}

// Every column of the strips two tabs share, and the columns beside them, on the rows where the
// handling changes (the window's top, the drag strip's edge, the tabs' bottom edge and the row
// below it) and rows between: a move lights one tab and a click there fires it; a press dragged
// there from either tab or from a place with no control lights at most the pressed tab, and the
// release fires the lit tab only.
TEST_F(GameWindowTest, WhereTabsOverlapADragLightsAndFiresOnlyThePressedTab) {
  AMyGame& g = Start(2);
  WithDialogs();
  help = std::make_unique<StandInDialog>(&host->window);
  helpScreen = help.get();
  g.autosave = false;
  // Unlike the earlier test, this counts any non-zero look, hover or pressed, as lit.
  auto lit = [&] {
    std::vector<int> on;
    for (int k = 0; k < 5; ++k)
      if ((g.*kTabs[k].button)->sequenceIndex != 0) on.push_back(k);
    return on;
  };
  // Maps -1 (no tab) to an empty list so that it compares equal to lit() and fired().
  auto only = [](int k) { return k < 0 ? std::vector<int>{} : std::vector<int>{k}; };
  // Which tabs answered since the last call; what they did is undone.
  int minimised = 0;
  size_t opened = 0;
  // Reports which tabs acted and then undoes those actions. It also moves the minimise and URL
  // baselines forward, so each call sees only what happened since the last one.
  auto fired = [&] {
    std::vector<int> on;
    if (currentScreen == exitScreen) on.push_back(0);
    if (host->window.fullScreen) on.push_back(1);
    if (host->backend.minimiseCount != minimised) on.push_back(2);
    if (currentScreen == helpScreen) on.push_back(3);
    if (host->backend.openedUrls.size() != opened) on.push_back(4);
    if (host->window.fullScreen) host->window.LeaveFullScreen();
    if (currentScreen != game.get()) currentScreen->Close(1);
    minimised = host->backend.minimiseCount;
    opened = host->backend.openedUrls.size();
    return on;
  };
  auto at = [&](int x, int y) {
    host->backend.cursorX = x;
    host->backend.cursorY = y;
  };
  auto tabAt = [&](int x, int y) {
    int k = -1;
    for (int t = 0; t < 5; ++t)
      if ((g.*kTabs[t].button)->InsideBox(x, y)) k = t;  // the left one of two, drawn over the other
    return k;
  };
  std::vector<int> columns;
  for (int t = 1; t < 5; ++t) {
    const OClipButton* left = g.*kTabs[t].button;
    const OClipButton* right = g.*kTabs[t - 1].button;
    // Runs from one column left of the right tab's x to one past the left tab's right edge. With
    // the widths above, that is 765..774: the seven shared columns and their neighbours on either
    // side.
    for (int x = int(right->x) - 1; x <= int(left->x) + left->width + 1; ++x) columns.push_back(x);
  }
  ASSERT_GE(columns.size(), 4u * 7);
  const int emptyX = 10, emptyY = 590;  // no control, off the board
  // The point chosen as nowhere must really hit no control, or the drags from nowhere would prove
  // nothing.
  ASSERT_EQ(g.OnMouseMove(emptyX, emptyY), nullptr);
  for (int y : {0, 1, 10, 19, 20, 21, 30, 37, 38, 39}) {
    for (int x : columns) {
      SCOPED_TRACE(testing::Message() << "column " << x << ", row " << y);
      const int owner = tabAt(x, y);
      at(x, y);
      const OClipControl* under = g.OnMouseMove(x, y);
      EXPECT_EQ(lit(), only(owner)) << "hover";
      EXPECT_EQ(under, owner < 0 ? nullptr : g.*kTabs[owner].button);
      g.OnMouseDown(x, y);
      EXPECT_EQ(lit(), only(owner)) << "pressed";
      g.OnMouseUp(x, y);
      EXPECT_EQ(fired(), only(owner)) << "click";
      // Drags from both tabs of the strip and from nowhere.
      const int left = tabAt(x - 12, 12), right = tabAt(x + 12, 12);
      for (int from : {left, right, -1}) {
        const int fromX = from < 0 ? emptyX : CentreX(g.*kTabs[from].button);
        const int fromY = from < 0 ? emptyY : 12;
        SCOPED_TRACE(testing::Message() << "dragged from " << (from < 0 ? "nowhere" : kTabs[from].name));
        at(fromX, fromY);
        g.OnMouseMove(fromX, fromY);
        g.OnMouseDown(fromX, fromY);
        at(x, y);
        g.OnMouseMove(x, y);
        // Only a drag that started on a tab and ends inside that same tab's box may light it or
        // fire it.
        const bool onIt = from >= 0 && (g.*kTabs[from].button)->InsideBox(x, y);
        EXPECT_EQ(lit(), only(onIt ? from : -1)) << "dragged";
        g.OnMouseUp(x, y);
        EXPECT_EQ(fired(), only(onIt ? from : -1)) << "released";
      }
    }
  }
  helpScreen = nullptr;
}

TEST_F(GameWindowTest, KindBoxesSwitchAtOnceWithNoScoreAndAskWithOne) {
  AMyGame& g = Start(2);
  WithDialogs();
  // The box of the kind being played stays checked and starts nothing.
  Press(g.hudClips[buttonOfGameKind[2]]);
  EXPECT_EQ(g.gameKind, 2);
  EXPECT_TRUE(Box(g, buttonOfGameKind[2])->checked);
  EXPECT_EQ(currentScreen, game.get());

  // Score 0: at once.
  Frames(1);
  const std::vector<uint32_t> playingUnchecked = Shown(g.hudClips[buttonOfGameKind[3]]);
  Press(g.hudClips[buttonOfGameKind[3]]);
  EXPECT_EQ(g.gameKind, 3);
  // Kind 3 uses a board of 13.
  EXPECT_EQ(g.boardSize, 13);
  EXPECT_TRUE(Box(g, buttonOfGameKind[3])->checked);
  EXPECT_EQ(CheckedBoxes(), 1);

  // A positive score asks first; every box shows unchecked meanwhile, on the screen too, which
  // stands still under the dialog.
  Frames(1);
  const OClip* playing = g.hudClips[buttonOfGameKind[3]];
  const OClip* wanted = g.hudClips[buttonOfGameKind[6]];
  const std::vector<uint32_t> playingChecked = Shown(playing), wantedUnchecked = Shown(wanted);
  // Any positive score makes a kind change ask through the restart dialog.
  g.score = 40;
  Press(g.hudClips[buttonOfGameKind[6]]);
  EXPECT_EQ(currentScreen, restartScreen);
  EXPECT_EQ(CheckedBoxes(), 0);
  // The requested kind is held until the dialog is answered.
  EXPECT_EQ(g.wantedKind, 6);
  EXPECT_NE(Shown(playing), playingChecked) << "the box of the kind being played still shows checked";
  EXPECT_EQ(Shown(playing), playingUnchecked);
  EXPECT_EQ(Shown(wanted), wantedUnchecked);
  // Result 1 cancels, leaving the kind and the score as they were; result 0 further down confirms.
  restart->Close(1);
  EXPECT_EQ(currentScreen, game.get());
  EXPECT_EQ(g.gameKind, 3);
  EXPECT_EQ(g.score, 40);
  EXPECT_TRUE(Box(g, buttonOfGameKind[3])->checked);
  EXPECT_EQ(Shown(playing), playingChecked) << "Cancel checks it again";

  Press(g.hudClips[buttonOfGameKind[6]]);
  restart->Close(0);
  EXPECT_EQ(g.gameKind, 6);
  EXPECT_EQ(g.score, 0);
  EXPECT_TRUE(Box(g, buttonOfGameKind[6])->checked);
  EXPECT_EQ(CheckedBoxes(), 1);
}

TEST_F(GameWindowTest, NewGameButtonRestartsTheSameKindOnlyAfterOk) {
  AMyGame& g = Start(4);
  WithDialogs();
  g.score = 25;
  Press(g.newGameButton);
  ASSERT_EQ(currentScreen, restartScreen);
  restart->Close(1);
  EXPECT_EQ(g.score, 25);
  Press(g.newGameButton);
  restart->Close(0);
  EXPECT_EQ(g.gameKind, 4);
  EXPECT_EQ(g.score, 0);
}

TEST_F(GameWindowTest, WhileTheGameIsOverButtonsRestButKindBoxesWork) {
  AMyGame& g = Start(2);
  WithDialogs();
  // While gameOver is set, the options, new game and logo buttons do nothing, but a kind box still
  // starts a game and clears gameOver.
  g.gameOver = 1;
  Press(g.optionsButton);
  Press(g.newGameButton);
  Press(g.logoButton);
  EXPECT_EQ(currentScreen, game.get());
  EXPECT_TRUE(host->backend.openedUrls.empty());
  Press(g.hudClips[buttonOfGameKind[7]]);
  EXPECT_EQ(g.gameKind, 7);
  EXPECT_EQ(g.gameOver, 0);
}

struct CloseCase {
  bool autosave;
  bool demo;
  bool asks;
};

TEST_F(GameWindowTest, CloseButtonAsksOnlyWithoutAutosaveOrDuringADemo) {
  // Autosave with no demo closes at once; no autosave asks; a running demo asks even with autosave
  // on.
  const CloseCase cases[] = {{true, false, false}, {false, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.autosave << c.demo);
    TearDown();
    SetUp();
    AMyGame& g = Start(2);
    WithDialogs();
    g.autosave = c.autosave;
    g.demoRunning = c.demo;
    // The click lands 4 rows above the bottom edge of the close tab.
    Click(CentreX(g.closeButton), int(g.closeButton->y) + g.closeButton->height - 4);
    EXPECT_EQ(currentScreen == exitScreen, c.asks);
    EXPECT_EQ(host->window.Destroyed(), !c.asks);
    // Cleared before the next case rebuilds the fixture.
    g.demoRunning = false;
  }
}

TEST_F(GameWindowTest, EscapeClosesWithoutAskingAndF1OpensHelp) {
  AMyGame& g = Start(2);
  WithDialogs();
  auto help = std::make_unique<StandInDialog>(&host->window);
  helpScreen = help.get();
  g.autosave = false;
  g.OnKeyDown(VK_F1, 0);
  EXPECT_EQ(currentScreen, helpScreen);
  help->Close(0);
  // Escape destroys the window even with autosave off, where the close tab would ask.
  g.OnKeyDown(VK_ESCAPE, 0);
  EXPECT_TRUE(host->window.Destroyed());
  helpScreen = nullptr;
}

TEST_F(GameWindowTest, WebButtonsOpenTheMakersPages) {
  AMyGame& g = Start(2);
  Press(g.logoButton);
  Press(g.moreGamesButton);
  Click(CentreX(g.mailButton), int(g.mailButton->y) + g.mailButton->height - 4);
  ASSERT_EQ(host->backend.openedUrls.size(), 3u);
  // The logo, more games and mail buttons add their addresses in that order.
  EXPECT_EQ(host->backend.openedUrls[0], std::string(kMakerSite) + "/");
  EXPECT_EQ(host->backend.openedUrls[1], std::string(kMakerSite) + "/?r=vrt");
  EXPECT_EQ(host->backend.openedUrls[2], std::string(kMakerSite) + "//flash_postcard?r=vrt");
}

TEST_F(GameWindowTest, MinimiseAndFullScreenButtons) {
  AMyGame& g = Start(2);
  auto lower = [](const OClip* b) { return int(b->y) + b->height - 4; };
  Click(CentreX(g.minimiseButton), lower(g.minimiseButton));
  EXPECT_EQ(host->backend.minimiseCount, 1);
  Click(CentreX(g.fullScreenButton), lower(g.fullScreenButton));
  EXPECT_TRUE(host->window.fullScreen);
  Click(CentreX(g.fullScreenButton), lower(g.fullScreenButton));
  EXPECT_FALSE(host->window.fullScreen);
}

// An options dialog as the dialogs build it: a screen that also answers what was chosen.
class ChoosingDialog : public StandInDialog, public AOptionsChoice {
 public:
  using StandInDialog::StandInDialog;
  // Every choice differs from the game's starting values (level 0, sound on), so applying them
  // shows.
  int ChosenLevel() const override { return 2; }
  bool ChosenSound() const override { return false; }
  bool ChosenAutosave() const override { return false; }
  int ChosenSpeed() const override { return 1; }
};

TEST_F(GameWindowTest, OptionsApplyOnlyOnOk) {
  AMyGame& g = Start(2);
  auto dialog = std::make_unique<ChoosingDialog>(&host->window);
  optionsScreen = dialog.get();
  Press(g.optionsButton);
  ASSERT_EQ(currentScreen, optionsScreen);
  // Result 1 applies nothing.
  dialog->Close(1);
  EXPECT_EQ(g.level, 0);
  EXPECT_TRUE(g.soundOn);
  Press(g.optionsButton);
  // Result 0 applies all four choices.
  dialog->Close(0);
  EXPECT_EQ(g.level, 2);
  EXPECT_FALSE(g.soundOn);
  EXPECT_FALSE(g.autosave);
  EXPECT_EQ(g.gameSpeed, 1);
  optionsScreen = nullptr;
}

TEST_F(GameWindowTest, ANewGameRequestIsTakenUpByTheNextTick) {
  AMyGame& g = Start(2);
  g.score = 70;
  // The request is a global flag. The next tick clears it and starts a new game, which resets the
  // score.
  newGameRequested = true;
  Frames(1);
  EXPECT_FALSE(newGameRequested);
  EXPECT_EQ(g.score, 0);
}

TEST_F(GameWindowTest, TheIntroHandOverSwitchesToFullScreenOnceWhenAsked) {
  Start(2);
  fullScreenRequested = true;
  introFinished = true;
  Frames(1);
  EXPECT_TRUE(host->window.fullScreen);
  // The flag is cleared on hand-over, so later frames do not switch to full screen again after
  // leaving it.
  EXPECT_FALSE(introFinished);
  host->window.LeaveFullScreen();
  Frames(3);
  EXPECT_FALSE(host->window.fullScreen);
}

}  // namespace
