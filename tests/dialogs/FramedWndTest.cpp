// The framed dialog base and the three confirmations: keys and buttons onto OnOk / OnCancel, the
// drop shadow cut from the opener, and the results each confirmation hands its opener.
#include <gtest/gtest.h>

#include "dialogs/AClearTop10Wnd.h"
#include "dialogs/AExitWnd.h"
#include "dialogs/AFramedWnd.h"
#include "dialogs/ARestartWnd.h"
#include "dialogs/DialogFixtures.h"
#include "engine/core/Random.h"
#include "engine/window/OWindow.h"

namespace dialogs_test {
namespace {

// A bare dialog that counts its answers.
class CountingDialog : public AFramedWnd {
 public:
  using AFramedWnd::AFramedWnd;
  void OnOk() override { ++oks; }
  void OnCancel() override { ++cancels; }
  int oks = 0, cancels = 0;
};

// Reads a picture pixel as 0xRRGGBB (row 0 at the top).
int PixelAt(const OBitmap* picture, int x, int y) {
  // Rows are stored bottom-up at three bytes per pixel, so picture row y is stored row Height-1-y;
  // in a 5-high strip y=0 reads the last stored row.
  const unsigned char* p = picture->Pixels() + size_t(picture->Height() - 1 - y) * picture->Stride() + size_t(x) * 3;
  // The bytes come in blue, green, red order and are reassembled as 0xRRGGBB.
  return (p[2] << 16) | (p[1] << 8) | p[0];
}

int ShadowClips(const OEngine* screen) {
  int n = 0;
  // Depth 25 marks the shadow clips, going by the tests' count of exactly two per shown dialog.
  for (const OClip* clip : screen->clips) n += clip->z == 25;
  return n;
}

using FramedWnd = DialogTest;

TEST_F(FramedWnd, EnterAndEscAnswerWithoutButtons) {
  CountingDialog dialog(&host.window, 100, 100, 200, 100);
  dialog.Init();
  dialog.Show(&currentScreen);
  dialog.OnKeyDown(VK_RETURN, 0);
  dialog.OnKeyDown(VK_ESCAPE, 0);
  dialog.OnKeyDown(VK_RETURN, 0);
  // 'A' is neither Enter nor Esc, so it answers nothing.
  dialog.OnKeyDown('A', 0);
  EXPECT_EQ(dialog.oks, 2);
  EXPECT_EQ(dialog.cancels, 1);
  // A command without a control must not count as OK.
  dialog.OnCommand(nullptr);
  EXPECT_EQ(dialog.oks, 2);
  dialog.Close(0);
}

TEST_F(FramedWnd, BackgroundIsCentredByTheFrameWidthAndNullAddsNothing) {
  CountingDialog empty(&host.window, 0, 0, 300, 100);
  empty.Init();
  // Without a background the dialog adds no clip at all.
  EXPECT_EQ(empty.background, nullptr);
  EXPECT_TRUE(empty.clips.empty());

  auto* wide = new OClip();
  wide->Load("clp/bg_top10.clp");  // 453 wide
  ASSERT_GT(wide->width, 300);
  CountingDialog dialog(&host.window, 0, 0, 300, 100, wide);
  dialog.Init();
  EXPECT_EQ(dialog.background, wide);
  // Centred by the frame width even when wider: (300 - 453) / 2 = -76 in integer division, so the
  // clip starts left of the dialog.
  EXPECT_EQ(int(wide->x), (300 - wide->width) / 2);
  EXPECT_LT(wide->x, 0);
  EXPECT_TRUE(Listed(&dialog, wide));
}

TEST_F(FramedWnd, ShadowDarkensTheOpenerFromItsSixthPixelAndShowsRedWhereItEnds) {
  // The opener covers only x < 150 of the dialog's bottom strip; the rest shows the red fill.
  host.window.SetPosition(0, 0, 800, 600);
  PaintGame(0xFFFFFF);
  CountingDialog dialog(&host.window, 50, 400, 300, 100);
  dialog.Init();
  // Show cuts the shadow from the opener's back buffer, so a 200-wide buffer and matching width
  // stand in during Show and are put back right after.
  game->width = 200;  // only its back buffer's size matters for the cut
  OBitmap narrow(200, 600);
  narrow.fillColour = 0x646464;
  narrow.Fill(nullptr);
  OBitmap* saved = game->backBuffer;
  game->backBuffer = &narrow;
  dialog.Show(&currentScreen);
  game->backBuffer = saved;
  game->width = 800;

  ASSERT_NE(dialog.bottomStrip, nullptr);
  ASSERT_NE(dialog.rightStrip, nullptr);
  // The bottom strip spans the dialog's 300 width and is 5 rows high; the shadows sit at y 95 and
  // x 295 inside the dialog.
  EXPECT_EQ(dialog.bottomStrip->Width(), 300);
  EXPECT_EQ(dialog.bottomStrip->Height(), 5);
  EXPECT_EQ(int(dialog.shadowBottom->y), 95);
  EXPECT_EQ(int(dialog.shadowRight->x), 295);
  // Columns 0-4 keep the opener's colour, the rest 130/256 of it; past the opener, red.
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 0, 2), 0x646464);
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 4, 2), 0x646464);
  // Darkening keeps 130/256 of each channel: 100 * 130 / 256 = 50.8, kept as 50, which is 0x32.
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 5, 2), 0x323232);
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 149, 0), 0x323232);
  // Column 150 lies at window x 200, where the 200-wide opener ends; the red fill darkened is 255
  // * 130 / 256 = 129, which is 0x81.
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 150, 0), 0x810000);
  // The right strip lies at x 345..349 of the window, past the opener: red, rows 0-4 undarkened.
  EXPECT_EQ(PixelAt(dialog.rightStrip, 2, 0), 0xFF0000);
  // Row 5 is the first row past the five undarkened ones.
  EXPECT_EQ(PixelAt(dialog.rightStrip, 2, 5), 0x810000);
  dialog.Close(0);
}

TEST_F(FramedWnd, WhereTheOpenerEndsTheScreenUnderItShowsInTheShadow) {
  // The clear-table dialog at (171, 171) over the high-score dialog at (172, 16): its shadow's
  // first column lies left of the high-score dialog, over the game screen.
  PaintGame(0xFFFFFF);
  CountingDialog table(&host.window, 172, 16, 458, 567);
  table.Init();
  table.Show(&currentScreen);
  table.backBuffer->fillColour = 0x646464;
  table.backBuffer->Fill(nullptr);
  // The clear dialog's strip column 0 lies at window x 171, one pixel left of the table dialog at
  // 172.
  CountingDialog clear(&host.window, 171, 171, 458, 257);
  clear.Init();
  clear.Show(&currentScreen);
  for (int y = 0; y < 5; ++y) {
    // Column 0 shows the white game screen and column 1 the table's grey, both undarkened; column
    // 6 is the grey darkened to 0x32.
    EXPECT_EQ(PixelAt(clear.bottomStrip, 0, y), 0xFFFFFF) << y;
    EXPECT_EQ(PixelAt(clear.bottomStrip, 1, y), 0x646464) << y;
    EXPECT_EQ(PixelAt(clear.bottomStrip, 6, y), 0x323232) << y;
  }
  // The right strip's row 100 falls over the table and is darkened.
  EXPECT_EQ(PixelAt(clear.rightStrip, 4, 100), 0x323232);
  clear.Close(0);
  table.Close(0);
}

TEST_F(FramedWnd, WhiteOpenerGivesTheDocumentedGrey) {
  CountingDialog dialog(&host.window, 100, 100, 200, 100);
  dialog.Init();
  dialog.Show(&currentScreen);
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 3, 0), 0xFFFFFF);
  // White darkened: 255 * 130 / 256 = 129.5, kept as 129, which is 0x81 in every channel.
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 10, 4), 0x818181);
  EXPECT_EQ(PixelAt(dialog.rightStrip, 0, 50), 0x818181);
  dialog.Close(0);
}

TEST_F(FramedWnd, ShowCloseShowKeepsExactlyTwoShadowsAndRepeatedClosesAreHarmless) {
  CountingDialog dialog(&host.window, 100, 100, 200, 100);
  dialog.Init();
  // A Close before any Show must leave nothing broken and no screen changed.
  dialog.Close(0);  // before any Show
  for (int round = 0; round < 3; ++round) {
    dialog.Show(&currentScreen);
    EXPECT_EQ(ShadowClips(&dialog), 2);
    EXPECT_EQ(currentScreen, &dialog);
    dialog.Close(0);
    EXPECT_EQ(ShadowClips(&dialog), 0);
    EXPECT_EQ(dialog.shadowBottom, nullptr);
    EXPECT_EQ(dialog.shadowRight, nullptr);
    // A repeated Close keeps the game screen current rather than acting a second time.
    dialog.Close(0);
    EXPECT_EQ(currentScreen, game.get());
  }
  // A second Show while open is refused and keeps its one pair.
  dialog.Show(&currentScreen);
  dialog.Show(&currentScreen);
  EXPECT_EQ(ShadowClips(&dialog), 2);
  dialog.Close(0);
}

TEST_F(FramedWnd, ShowWithoutAnOpenerStillBuildsItsShadow) {
  CountingDialog dialog(&host.window, 100, 100, 200, 100);
  dialog.Init();
  OEngine* none = nullptr;
  // With no current screen to cut from, the strips start red, and Show still makes the dialog
  // current.
  dialog.Show(&none);
  EXPECT_EQ(none, &dialog);
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 0, 0), 0xFF0000);
  // Past column 5 the red is darkened to 0x81.
  EXPECT_EQ(PixelAt(dialog.bottomStrip, 6, 0), 0x810000);
  dialog.Close(0);
}

TEST_F(FramedWnd, ConfirmationsStandOnTheirBaselineOverATopLeftBackground) {
  struct Case {
    const char* name;
    AFramedWnd* dialog;
    int baseline;
  };
  const Case cases[] = {
      {"quit", Make<AExitWnd>(exitScreen, 210, 183, 378, 237), 170},
      {"new", Make<ARestartWnd>(restartScreen, 211, 181, 378, 237), 170},
      {"clear", Make<AClearTop10Wnd>(clearTop10Screen, 171, 171, 458, 257), 230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.dialog->background, nullptr);
    EXPECT_EQ(c.dialog->background->x, 0);
    EXPECT_TRUE(Listed(c.dialog, c.dialog->background));
    ASSERT_NE(c.dialog->okButton, nullptr);
    ASSERT_NE(c.dialog->cancelButton, nullptr);
    // The OK button's bottom edge rests on the baseline: 170 for quit and new game, 230 for
    // clearing the table.
    EXPECT_EQ(c.dialog->okButton->y + c.dialog->okButton->height, c.baseline);
    // Cancel's right edge stays 60 pixels inside the dialog's right side.
    EXPECT_EQ(c.dialog->cancelButton->x + c.dialog->cancelButton->width, c.dialog->width - 60);
    // Only the two buttons count as controls; the background is a clip only.
    EXPECT_EQ(c.dialog->controls.size(), 2u);
  }
}

// Each confirmation x each way of answering: the result its opener hears.
TEST_F(FramedWnd, ConfirmationResultsReachTheOpener) {
  Make<AClearTop10Wnd>(clearTop10Screen, 171, 171, 458, 257);
  Make<ARestartWnd>(restartScreen, 211, 181, 378, 237);
  Make<AExitWnd>(exitScreen, 210, 183, 378, 237);
  enum How { Enter, Esc, OkClick, CancelClick };
  struct Case {
    OEngine** dialog;
    How how;
    int result;  // -1: nothing closes
  };
  // New game and clear table answer OK with 0 and cancel with 1; quit is listed only for its
  // cancel ways, both 0, since its OK closes the program in the quit test below.
  const Case cases[] = {
      {&restartScreen, Enter, 0},     {&restartScreen, OkClick, 0},      {&restartScreen, Esc, 1},
      {&restartScreen, CancelClick, 1}, {&clearTop10Screen, Enter, 0},     {&clearTop10Screen, OkClick, 0},
      {&clearTop10Screen, Esc, 1},    {&clearTop10Screen, CancelClick, 1}, {&exitScreen, Esc, 0},
      {&exitScreen, CancelClick, 0},
  };
  for (const Case& c : cases) {
    // The case index names each traced failure.
    SCOPED_TRACE(std::to_string(&c - cases));
    auto* dialog = static_cast<AFramedWnd*>(*c.dialog);
    // Emptied for each case, so it holds only this answer's result.
    game->closed.clear();
    dialog->Show(&currentScreen);
    ASSERT_EQ(currentScreen, dialog);
    switch (c.how) {
      case Enter: Key(VK_RETURN); break;
      case Esc: Key(VK_ESCAPE); break;
      case OkClick: Click(dialog->okButton); break;
      case CancelClick: Click(dialog->cancelButton); break;
    }
    EXPECT_EQ(currentScreen, game.get());
    ASSERT_EQ(game->closed.size(), 1u);
    EXPECT_EQ(game->closed[0].first, dialog);
    EXPECT_EQ(game->closed[0].second, c.result);
  }
}

TEST_F(FramedWnd, NewGameConfirmedStartsTheWantedKindAndReseeds) {
  auto* restart = Make<ARestartWnd>(restartScreen, 211, 181, 378, 237);
  game->gameKind = 2;
  game->wantedKind = 5;
  game->score = 120;
  restart->Show(&currentScreen);
  // Seeding with 1 and checking that the first number is 41 fixes the sequence the later
  // comparison relies on.
  vortaline::SRand(1);
  ASSERT_EQ(vortaline::Rand(), 41);
  // Enter confirms: the wanted kind becomes the game kind and a new game starts with score 0, with
  // no demo to stop.
  Key(VK_RETURN);
  EXPECT_EQ(game->gameKind, 5);
  EXPECT_EQ(game->score, 0);
  EXPECT_EQ(game->newGames, 1);
  EXPECT_EQ(game->demoStops, 0);
  // Reseeded: the sequence no longer goes on with seed 1's second number.
  EXPECT_NE(vortaline::Rand(), 18467);

  restart->Show(&currentScreen);
  // Esc changes neither the kind nor the count of new games.
  Key(VK_ESCAPE);
  EXPECT_EQ(game->gameKind, 5);
  EXPECT_EQ(game->wantedKind, 5);
  EXPECT_EQ(game->newGames, 1);
}

TEST_F(FramedWnd, NewGameOverARunningDemoStopsTheWholeDemo) {
  auto* restart = Make<ARestartWnd>(restartScreen, 211, 181, 378, 237);
  game->demoRunning = true;
  restart->Show(&currentScreen);
  // With a demo running, confirming goes through StopDemo rather than RestoreState before the new
  // game.
  Click(restart->okButton);
  // The full stop (demo sign, bridges, transient clips), not a bare restore of the snapshot.
  EXPECT_EQ(game->demoStops, 1);
  EXPECT_EQ(game->restores, 0);
  EXPECT_FALSE(game->demoRunning);
  EXPECT_EQ(game->newGames, 1);
}

TEST_F(FramedWnd, QuitSavesAndClosesTheProgramWhileStillCurrent) {
  auto* quit = Make<AExitWnd>(exitScreen, 210, 183, 378, 237);
  // closeDirectly is set so that closing destroys the headless window at once, which the test can
  // then check.
  host.window.closeDirectly = 1;
  quit->Show(&currentScreen);
  Key(VK_RETURN);
  EXPECT_EQ(game->saves, 1);
  EXPECT_TRUE(host.window.Destroyed());
  // The quit dialog stays current and hands no result to the game, so nothing closes it after the
  // program ends.
  EXPECT_EQ(currentScreen, quit);
  EXPECT_TRUE(game->closed.empty());
}

TEST_F(FramedWnd, NewGameDialogOverTheOptionsTakesItsShadowFromThatDialog) {
  auto* restart = Make<ARestartWnd>(restartScreen, 211, 181, 378, 237);
  CountingDialog options(&host.window, 211, 36, 378, 528);
  options.Init();
  options.Show(&currentScreen);
  // The options dialog's back buffer is repainted after its own Show so the new-game shadow can be
  // traced to it.
  options.backBuffer->fillColour = 0x102030;
  options.backBuffer->Fill(nullptr);
  restart->Show(&currentScreen);
  // The new-game dialog takes whichever screen is current at its Show as its parent.
  EXPECT_EQ(restart->parent, &options);
  // Column 2 lies within the undarkened first five, so it shows the options colour unchanged.
  EXPECT_EQ(PixelAt(restart->bottomStrip, 2, 0), 0x102030);
  // The dialogs are closed in the reverse of the order they were shown.
  restart->Close(1);
  options.Close(1);
}

}  // namespace
}  // namespace dialogs_test
