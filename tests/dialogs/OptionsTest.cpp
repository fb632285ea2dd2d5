// The options dialog and its speed row: choices reach the game only on OK, a level change only
// after the new-game confirmation, and speeds and levels stay inside their tables.
#include <gtest/gtest.h>

#include "dialogs/AOptionsWnd.h"
#include "dialogs/AProgressBar.h"
#include "dialogs/ARestartWnd.h"
#include "dialogs/DialogFixtures.h"
#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipCheckBox.h"
#include "engine/window/OWindow.h"

namespace dialogs_test {
namespace {

// Each test starts from level 0, sound and autosave on and speed 2, so expectations such as "1110"
// and "100" below follow from these values.
class Options : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    game->level = 0;
    game->soundOn = true;
    game->autosave = true;
    game->gameSpeed = 2;
    dialog = Make<AOptionsWnd>(optionsScreen, 211, 36, 378, 528);
    // The confirmation is made too, so a level change can open it over the options.
    restart = Make<ARestartWnd>(restartScreen, 211, 181, 378, 237);
  }
  void TearDown() override {
    // Sound is switched back on because OK with the sound box cleared sets enabled to 0.
    soundBank.enabled = 1;
    DialogTest::TearDown();
  }
  // Which of the speed boxes are checked, as "1100".
  std::string SpeedBoxes() const {
    std::string s;
    // One character per box, left to right: speed 2 checks boxes 0 to 2 and gives "1110".
    for (const OClipCheckBox* box : dialog->speedRow->boxes) s += box->checked ? '1' : '0';
    return s;
  }
  std::string LevelBoxes() const {
    std::string s;
    // The order is novice, expert, master, so "010" means level 1.
    for (const OClipCheckBox* box : {dialog->noviceBox, dialog->expertBox, dialog->masterBox})
      s += box->checked ? '1' : '0';
    return s;
  }

  AOptionsWnd* dialog = nullptr;
  ARestartWnd* restart = nullptr;
};

TEST_F(Options, SpeedRowShowsItsValueAsBoxesFromTheLeft) {
  dialog->Show(&currentScreen);
  EXPECT_EQ(SpeedBoxes(), "1110");
  const auto& boxes = dialog->speedRow->boxes;
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0]->x, 49);
  // Each box starts on the last column of the one before it, so neighbours share one column.
  for (size_t i = 1; i < boxes.size(); ++i) EXPECT_EQ(boxes[i]->x, boxes[i - 1]->x + boxes[i - 1]->width - 1);

  struct Case {
    int box;
    const char* checked;
  };
  // Clicking box k sets the value to k and checks boxes 0 to k; a second click on box 3 leaves
  // "1111" as it was.
  const Case clicks[] = {{0, "1000"}, {3, "1111"}, {3, "1111"}, {1, "1100"}, {2, "1110"}};
  for (const Case& c : clicks) {
    // Away from the shared edge pixel, so only this box answers.
    const OClipCheckBox* box = boxes[size_t(c.box)];
    const int x = dialog->originX + int(box->x) + box->width / 2, y = dialog->originY + int(box->y) + box->height / 2;
    currentScreen->OnMouseDown(x, y);
    currentScreen->OnMouseUp(x, y);
    EXPECT_EQ(dialog->speedRow->value, c.box);
    EXPECT_EQ(SpeedBoxes(), c.checked);
  }
  // The shared columns belong to the right box, drawn over the left one.
  const int edge = dialog->originX + int(boxes[1]->x);
  // This column is box 0's last and box 1's first; the release there must choose box 1.
  const int y = dialog->originY + int(boxes[1]->y) + 5;
  currentScreen->OnMouseDown(edge, y);
  currentScreen->OnMouseUp(edge, y);
  EXPECT_EQ(dialog->speedRow->value, 1);
  EXPECT_EQ(SpeedBoxes(), "1100");
  Key(VK_ESCAPE);
}

// Every point of the columns two speed boxes share, the columns beside them and the rows just
// outside: the box that lights under a move, a press or a drag (from either box or from a place
// with no control) is the one whose speed the release picks, and none lights where none is hit.
TEST_F(Options, WhereSpeedBoxesOverlapTheLitBoxIsTheSpeedTheReleasePicks) {
  dialog->Show(&currentScreen);
  const auto& boxes = dialog->speedRow->boxes;
  ASSERT_EQ(boxes.size(), 4u);
  auto lit = [&] {
    std::vector<int> on;
    for (size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i]->sequenceIndex >= 2) on.push_back(int(i));  // a pressed or hover look
    return on;
  };
  auto only = [](int k) { return k < 0 ? std::vector<int>{} : std::vector<int>{k}; };
  // The last box that reports a hit wins, so in a shared column the right-hand box is the owner
  // the dialog must agree with.
  auto boxAt = [&](int x, int y) {
    int k = -1;
    for (size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i]->InsideBox(x, y)) k = int(i);
    return k;
  };
  const int ox = dialog->originX, oy = dialog->originY;
  std::vector<int> columns;
  for (size_t i = 1; i < boxes.size(); ++i)
    for (int x = int(boxes[i]->x) - 1; x <= int(boxes[i - 1]->x) + boxes[i - 1]->width + 1; ++x) columns.push_back(x);
  ASSERT_EQ(columns.size(), 3u * 4);
  const int top = int(boxes[0]->y), bottom = top + boxes[0]->height;
  const int emptyX = 20, emptyY = 20;  // the dialog's background
  // Rows run from one above the boxes to one below them, so points just outside are tried as well.
  for (int y = top - 1; y <= bottom + 1; ++y) {
    for (int x : columns) {
      SCOPED_TRACE(testing::Message() << "dialog column " << x << ", row " << y);
      const int owner = boxAt(x, y);
      EXPECT_EQ(currentScreen->OnMouseMove(ox + x, oy + y), owner < 0 ? nullptr : boxes[size_t(owner)]);
      EXPECT_EQ(lit(), only(owner)) << "hover";
      currentScreen->OnMouseDown(ox + x, oy + y);
      EXPECT_EQ(lit(), only(owner)) << "pressed";
      // The value is first set away from the owner (0 when the owner is 3, else 3), so a release
      // that picks the owner visibly changes it, and a release over no box must leave it
      // unchanged.
      dialog->speedRow->SetValue(owner == 3 ? 0 : 3);
      const int before = dialog->speedRow->value;
      currentScreen->OnMouseUp(ox + x, oy + y);
      EXPECT_EQ(dialog->speedRow->value, owner < 0 ? before : owner) << "click";
      // Drag starts: the boxes 12 columns to either side of this point, plus -1 for the dialog's
      // background at (20, 20).
      const int left = boxAt(x - 12, top + 10), right = boxAt(x + 12, top + 10);
      for (int from : {left, right, -1}) {
        SCOPED_TRACE(testing::Message() << "dragged from box " << from);
        const OClipCheckBox* start = from < 0 ? nullptr : boxes[size_t(from)];
        const int fromX = start ? int(start->x) + start->width / 2 : emptyX;
        const int fromY = start ? int(start->y) + start->height / 2 : emptyY;
        currentScreen->OnMouseMove(ox + fromX, oy + fromY);
        currentScreen->OnMouseDown(ox + fromX, oy + fromY);
        // Pressed at the start and moved here without a release: the lit box must be the one under
        // the pointer, not the one where the press began.
        currentScreen->OnMouseMove(ox + x, oy + y);
        EXPECT_EQ(lit(), only(owner)) << "dragged: a release toggles the box under it, pressed there or not";
        dialog->speedRow->SetValue(owner == 3 ? 0 : 3);
        const int was = dialog->speedRow->value;
        currentScreen->OnMouseUp(ox + x, oy + y);
        EXPECT_EQ(dialog->speedRow->value, owner < 0 ? was : owner) << "released";
      }
    }
  }
  Key(VK_ESCAPE);
}

TEST_F(Options, SpeedRowRefusesValuesOutsideItsBoxes) {
  AProgressBar& row = *dialog->speedRow;
  row.SetValue(1);
  // 4 is one past the last box and the negatives lie below the first; each is refused, leaving
  // value 1 and "1100".
  for (int bad : {4, -1, 100, -100}) {
    row.SetValue(bad);
    EXPECT_EQ(row.value, 1);
    EXPECT_EQ(SpeedBoxes(), "1100");
  }
  // OnClick reports false for a null clip and for a clip that is not one of the row's boxes.
  EXPECT_FALSE(row.OnClick(nullptr));
  EXPECT_FALSE(row.OnClick(dialog->soundBox));
}

TEST_F(Options, OkWithTheSameLevelAppliesTheOtherChoicesAtOnce) {
  dialog->Show(&currentScreen);
  Click(dialog->soundBox);
  Click(dialog->autosaveBox);
  Click(dialog->speedRow->boxes[0]);
  Click(dialog->noviceBox);  // the checked level box stays checked
  EXPECT_EQ(LevelBoxes(), "100");
  Click(dialog->okButton);
  EXPECT_EQ(currentScreen, game.get());
  ASSERT_EQ(game->closed.size(), 1u);
  // Each close is recorded as the dialog and its code; OK gives 0.
  EXPECT_EQ(game->closed[0], std::make_pair(static_cast<OEngine*>(dialog), 0));
  EXPECT_FALSE(game->soundOn);
  // Clearing the sound box turns the shared sound bank's enabled flag to 0 as well.
  EXPECT_EQ(soundBank.enabled, 0);
  EXPECT_FALSE(game->autosave);
  EXPECT_EQ(game->gameSpeed, 0);
  EXPECT_EQ(game->level, 0);
  // The level stays 0, so OK starts no new game.
  EXPECT_EQ(game->newGames, 0);
}

TEST_F(Options, CancelOrEscLeaveTheGameAsItWasAndTheNextOpeningShowsIt) {
  // Esc in the first round, the Cancel button in the second; since the same clicks are repeated
  // each time, the game's values must reach the dialog again on every Show.
  for (bool useKey : {true, false}) {
    dialog->Show(&currentScreen);
    Click(dialog->soundBox);
    Click(dialog->autosaveBox);
    Click(dialog->speedRow->boxes[3]);
    Click(dialog->masterBox);
    if (useKey)
      Key(VK_ESCAPE);
    else
      Click(dialog->cancelButton);
    EXPECT_EQ(currentScreen, game.get());
    EXPECT_TRUE(game->soundOn);
    EXPECT_TRUE(game->autosave);
    EXPECT_EQ(game->gameSpeed, 2);
    EXPECT_EQ(game->level, 0);
    ASSERT_FALSE(game->closed.empty());
    // Esc and Cancel both close with code 1.
    EXPECT_EQ(game->closed.back().second, 1);
  }
  dialog->Show(&currentScreen);
  EXPECT_TRUE(dialog->soundBox->checked);
  EXPECT_TRUE(dialog->autosaveBox->checked);
  EXPECT_EQ(SpeedBoxes(), "1110");
  EXPECT_EQ(LevelBoxes(), "100");
  Key(VK_ESCAPE);
}

TEST_F(Options, ALevelChangeWaitsForTheNewGameConfirmation) {
  dialog->Show(&currentScreen);
  Click(dialog->soundBox);
  Click(dialog->expertBox);
  EXPECT_EQ(LevelBoxes(), "010");
  EXPECT_EQ(dialog->selectedLevel, 1);
  // Enter with a changed level does not close the options but opens the restart confirmation.
  Key(VK_RETURN);
  // The confirmation opens over the options; nothing reaches the game yet.
  ASSERT_EQ(currentScreen, restart);
  EXPECT_EQ(restart->parent, dialog);
  EXPECT_TRUE(game->closed.empty());

  // Refusing the confirmation returns to the options with the level choice put back to the game's
  // level 0.
  Key(VK_ESCAPE);
  ASSERT_EQ(currentScreen, dialog);
  EXPECT_EQ(dialog->selectedLevel, 0);
  EXPECT_EQ(LevelBoxes(), "100");
  EXPECT_FALSE(dialog->soundBox->checked);  // the other changes stay
  EXPECT_EQ(game->level, 0);

  Click(dialog->masterBox);
  Click(dialog->okButton);
  ASSERT_EQ(currentScreen, restart);
  // Confirming applies every pending choice, starts exactly one new game at level 2 and closes the
  // options once with code 0.
  Click(restart->okButton);
  EXPECT_EQ(currentScreen, game.get());
  EXPECT_EQ(game->level, 2);
  EXPECT_FALSE(game->soundOn);
  EXPECT_EQ(game->newGames, 1);
  ASSERT_EQ(game->newGameLevels.size(), 1u);
  EXPECT_EQ(game->newGameLevels[0], 2);
  ASSERT_EQ(game->closed.size(), 1u);
  EXPECT_EQ(game->closed[0].first, dialog);
  EXPECT_EQ(game->closed[0].second, 0);
}

TEST_F(Options, ADemoStopsBeforeItsOptionsCanBeShownAsThePlayers) {
  game->demoRunning = true;
  dialog->Show(&currentScreen);
  // Showing the options stops a running demo, counted once, and clears demoRunning.
  EXPECT_EQ(game->demoStops, 1);
  EXPECT_FALSE(game->demoRunning);
  Key(VK_ESCAPE);
}

TEST_F(Options, OutOfRangeSavedValuesStillShowOneBox) {
  // Level 7 lies past master and speed 9 past the last box: the dialog shows the nearest end,
  // "001" and "1111", and Enter writes the clamped 2 and 3 back.
  game->level = 7;
  game->gameSpeed = 9;
  dialog->Show(&currentScreen);
  EXPECT_EQ(LevelBoxes(), "001");
  EXPECT_EQ(SpeedBoxes(), "1111");
  Key(VK_RETURN);
  EXPECT_EQ(game->level, 2);
  EXPECT_EQ(game->gameSpeed, 3);
  // Below the range the values clamp the other way: level -3 shows novice and speed -1 shows only
  // the first box.
  game->level = -3;
  game->gameSpeed = -1;
  dialog->Show(&currentScreen);
  EXPECT_EQ(LevelBoxes(), "100");
  EXPECT_EQ(SpeedBoxes(), "1000");
  Key(VK_ESCAPE);
}

}  // namespace
}  // namespace dialogs_test
