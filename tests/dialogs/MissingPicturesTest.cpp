// Dialogs whose picture files are missing: empty clips stay off the screen, the layout counts them
// as 0 x 0, Enter and Esc still answer, and nothing leaks or dangles.
#include <gtest/gtest.h>

#include "dialogs/AClearTop10Wnd.h"
#include "dialogs/AOptionsWnd.h"
#include "dialogs/AProgressBar.h"
#include "dialogs/ARestartWnd.h"
#include "dialogs/ATop10Wnd.h"
#include "dialogs/DialogFixtures.h"
#include "engine/clip/OClipButton.h"
#include "engine/clip/OClipCheckBox.h"
#include "engine/window/OWindow.h"

namespace dialogs_test {
namespace {

class MissingPictures : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The folder is never created, so every dialog the tests make after this step finds none of
    // its picture files; it has to run after DialogTest::SetUp.
    vortaline::SetDataDirectory(::testing::TempDir() + "no-such-data-folder");
  }
};

TEST_F(MissingPictures, ConfirmationsStillAnswerEnterAndEsc) {
  auto* restart = Make<ARestartWnd>(restartScreen, 211, 181, 378, 237);
  auto* clear = Make<AClearTop10Wnd>(clearTop10Screen, 171, 171, 458, 257);
  // Both confirmations go through their shared AFramedWnd base, so one loop checks each of them
  // with each key.
  for (AFramedWnd* dialog : {static_cast<AFramedWnd*>(restart), static_cast<AFramedWnd*>(clear)}) {
    EXPECT_TRUE(dialog->controls.empty());
    EXPECT_EQ(dialog->okButton->y, dialog == restart ? 170 : 230);  // standing on the line, 0 high
    for (int vk : {int(VK_RETURN), int(VK_ESCAPE)}) {
      // Cleared every round so the size check counts only the close caused by this key.
      game->closed.clear();
      dialog->Show(&currentScreen);
      EXPECT_EQ(dialog->clips.size(), 2u);  // the two shadow strips only
      Key(vk);
      ASSERT_EQ(game->closed.size(), 1u);
      // Enter closes with code 0 and Esc with code 1, pictures or not.
      EXPECT_EQ(game->closed[0].second, vk == VK_RETURN ? 0 : 1);
    }
  }
}

TEST_F(MissingPictures, OptionsBoxesWithoutPicturesStandOnePixelFurtherLeftEach) {
  auto* options = Make<AOptionsWnd>(optionsScreen, 211, 36, 378, 528);
  const auto& boxes = options->speedRow->boxes;
  ASSERT_EQ(boxes.size(), 4u);
  // With the boxes 0 wide, each one's x is the previous x plus its width minus 1, so the four
  // stand at 49, 48, 47 and 46.
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(int(boxes[i]->x), 49 - int(i));
  EXPECT_TRUE(options->controls.empty());
  options->Show(&currentScreen);
  Key(VK_RETURN);
  // Enter still acts as OK and hands the screen back to the game.
  EXPECT_EQ(currentScreen, game.get());
  EXPECT_EQ(game->gameSpeed, 3);
}

TEST_F(MissingPictures, HighScoresStillShowTheirTextsAndPublish) {
  auto* top10 = Make<ATop10Wnd>(top10Screen, 172, 16, 458, 567);
  game->scoresTable.AddRecordLine("1-1-126\tAnn\t0\t10");
  top10->Show(&currentScreen);
  EXPECT_EQ(top10->controls.size(), 0u);
  // Publish works without pictures: it opens exactly one link through the backend and leaves the
  // game as the current screen.
  top10->Publish();
  EXPECT_EQ(host.backend.openedUrls.size(), 1u);
  EXPECT_EQ(currentScreen, game.get());
}

}  // namespace
}  // namespace dialogs_test
