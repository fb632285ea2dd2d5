// A save file that is a link (a synced folder's, or one someone planted): read through it, never
// written through it, and the player is told once where it pointed before the next save replaces it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "save/GameFixture.h"
#include "support/FolderEntries.h"

namespace {

using testsupport::Contents;

class LinkedSave : public fixtures::GameTest {
 protected:
  void TearDown() override {
    fixtures::GameTest::TearDown();
    if (!synced.empty()) std::system(("rm -rf '" + synced + "'").c_str());
  }
  std::string synced;
};

TEST_F(LinkedSave, IsReadThroughTheLinkAndReplacedByAFileOfItsOwnTheFirstStartSaysSo) {
  ASSERT_TRUE(testsupport::NewFolder("vortaline-synced", synced));
  const std::string kept = synced + "/Vortal.dat";
  struct Case {
    const char* what;
    std::string link;     // what the link says
    std::string pointed;  // where the player is told it pointed
    bool read;            // the player's save is there to be read
  };
  const std::string folderName = synced.substr(synced.rfind('/') + 1);
  const Case cases[] = {
      {"a link to the player's save", kept, kept, true},
      {"a relative link", "../" + folderName + "/Vortal.dat", saveDir + "/../" + folderName + "/Vortal.dat", true},
      {"a dangling link", synced + "/none", synced + "/none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(SavePath().c_str());
    AMyGame& player = Start();
    player.playerName = "Robin";
    player.SaveOptions();
    ASSERT_EQ(std::rename(SavePath().c_str(), kept.c_str()), 0);
    ASSERT_EQ(symlink(c.link.c_str(), SavePath().c_str()), 0);
    const std::string before = Contents(kept);
    host->backend.messageBoxes.clear();

    ::testing::internal::CaptureStderr();
    AMyGame& game = Start();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.playerName, c.read ? "Robin" : "");
    ASSERT_EQ(host->backend.messageBoxes.size(), 1u) << said;
    EXPECT_NE(host->backend.messageBoxes[0].second.find(c.pointed), std::string::npos)
        << host->backend.messageBoxes[0].second;
    EXPECT_NE(said.find(c.pointed), std::string::npos) << said;

    game.level = 2;
    game.SaveOptions();
    struct stat st;
    ASSERT_EQ(lstat(SavePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the save is a file of its own";
    EXPECT_EQ(Contents(kept), before) << "nothing is written through the link";
    EXPECT_NE(access((synced + "/none").c_str(), F_OK), 0);

    ::testing::internal::CaptureStderr();
    AMyGame& next = Start();
    const std::string saidNext = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(next.level, 2);
    EXPECT_EQ(host->backend.messageBoxes.size(), 1u) << "told once";
    EXPECT_EQ(saidNext.find(c.pointed), std::string::npos) << saidNext;
  }
}

}  // namespace
