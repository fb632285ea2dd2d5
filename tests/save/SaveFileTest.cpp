// The save file on disk: a save that could not be read is set aside before it is written over,
// a save left in the data folder carries over, a save that fails says so and keeps the old file,
// and a finished game is never continued.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>

#include "save/GameFixture.h"
#include "support/Deadline.h"

namespace {

using fixtures::GameTest;

// The file's bytes; empty for anything that is no readable regular file (a FIFO is not waited on).
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  // O_NONBLOCK lets open return at once on a FIFO that nobody writes to, where a plain read-only
  // open would wait for a writer. The mode check below then turns the FIFO away.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  struct stat st;
  // A failed open leaves fd negative and skips this branch. A folder, FIFO or other non-regular
  // file that did open is closed here and gives the empty string, the same as a missing file.
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return bytes;
  }
  // fdopen hands the descriptor to the FILE, so the fclose below closes it too. After a failed
  // open the null pointer skips reading.
  if (FILE* f = fd >= 0 ? fdopen(fd, "rb") : nullptr) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    std::fclose(f);
  }
  return bytes;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a folder counts as a folder; a missing path gives false.
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The names in folder that begin with prefix, sorted.
std::vector<std::string> Names(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    // rfind(prefix, 0) only looks at position 0, so it is a starts-with test. An empty prefix
    // matches every entry, "." and ".." included, and a folder that cannot be opened gives an
    // empty list.
    while (dirent* entry = readdir(dir))
      if (std::string(entry->d_name).rfind(prefix, 0) == 0) names.push_back(entry->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class SaveFileTest : public GameTest {
 protected:
  // A save of a named player with one high score, at level 1 of LinesHex.
  void WritePlayersSave(const std::string& path) {
    // Starting first lets the game read whatever save is there. Kind and level are set before
    // NewGame so the new board matches them, and the record is in the table before the save writes
    // it.
    AMyGame& g = Start();
    g.playerName = "Robin";
    g.level = 1;
    g.gameKind = 3;
    g.NewGame();
    g.scoresTable.AddRecordLine("1-1-126\tRobin\t310\t77");
    g.SaveOptions();
    // The game always saves to SavePath, so a save wanted elsewhere is moved afterwards, which
    // leaves the save folder with no save. A failed ASSERT here returns only from this helper.
    if (path != SavePath()) {
      ASSERT_EQ(std::rename(SavePath().c_str(), path.c_str()), 0);
    }
  }
  std::vector<std::string> SetAside() const { return Names(saveDir, "Vortal.dat.damaged-"); }
};

// ---------------------------------------------------------------------------------------------
// A save that could not be read

struct Unread {
  const char* name;
  std::function<void(const std::string& path)> make;
};

// gtest prints a parameter through PrintTo in its messages; printing the name keeps the
// std::function out of them.
void PrintTo(const Unread& c, std::ostream* os) { *os << c.name; }

class UnreadSave : public SaveFileTest, public ::testing::WithParamInterface<Unread> {};

TEST_P(UnreadSave, IsMovedAsideBeforeTheFirstSaveAndTheGameStartsAfresh) {
  WritePlayersSave(SavePath());
  GetParam().make(SavePath());
  // This is empty for the FIFO case, since ReadBytes gives nothing for non-regular files. For
  // TooLarge it is 100 MB of zero bytes.
  const std::string before = ReadBytes(SavePath());

  // Held in a unique_ptr so that resetting it right after Start makes it span only the start.
  std::unique_ptr<testsupport::Deadline> deadline = std::make_unique<testsupport::Deadline>("the start reads the save");
  ::testing::internal::CaptureStderr();
  AMyGame& game = Start();
  ::testing::internal::GetCapturedStderr();
  deadline.reset();
  // The start that finds it tells the player in a box: the file, and where it will be kept.
  ASSERT_EQ(host->backend.messageBoxes.size(), 1u);
  const std::string told = host->backend.messageBoxes[0].second;
  // The trailing newline matches the save's own path as a whole. Without it, the set-aside name,
  // which begins with the same path, would match too.
  EXPECT_NE(told.find(SavePath() + "\n"), std::string::npos) << told;
  EXPECT_NE(told.find(SavePath() + ".damaged-"), std::string::npos) << told;
  // saveFileMissing is a global, not a member of the game. An unread save sets it just as a
  // missing one does.
  EXPECT_TRUE(saveFileMissing);
  EXPECT_EQ(game.playerName, "");
  EXPECT_EQ(game.gameKind, 2);
  EXPECT_EQ(ReadBytes(SavePath()), before) << "reading changes nothing";
  EXPECT_TRUE(SetAside().empty()) << "nothing is moved before a save";

  ::testing::internal::CaptureStderr();
  // The first save of the session is where the unread file is moved aside. stderr is captured to
  // check that it names the new place.
  game.SaveOptions();
  const std::string said = ::testing::internal::GetCapturedStderr();
  const std::vector<std::string> aside = SetAside();
  ASSERT_EQ(aside.size(), 1u);
  // For the FIFO case both sides are empty, so this holds through ReadBytes' handling of
  // non-regular files.
  EXPECT_EQ(ReadBytes(saveDir + "/" + aside[0]), before) << "the unread file is kept as it was";
  EXPECT_NE(said.find(saveDir + "/" + aside[0]), std::string::npos) << said;
  EXPECT_FALSE(game.lastSaveFailed);

  // The new save is whole, and later saves of the session write over it as usual.
  game.SaveOptions();
  EXPECT_EQ(SetAside().size(), 1u);
  std::string text;
  // Deciphering with the data key succeeds here only if the new save was written whole.
  EXPECT_TRUE(vortaline::ReadEncipheredFile(SavePath().c_str(), &text, vortaline::kDataFileKey,
                                            vortaline::kDataFileKeyLength));

  // Told once: neither the saves nor the next starts add a box.
  Start().SaveOptions();
  Start();
  EXPECT_EQ(host->backend.messageBoxes.size(), 1u);
  EXPECT_EQ(SetAside().size(), 1u);
}

// The name function makes each case's name the test's suffix, so a case shows as .../Damaged.
// Damaged flips bit 0x10 of the middle byte, CutShort keeps the first half, and TooLarge extends
// the file without writing to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadSave,
    ::testing::Values(
        Unread{"Damaged", [](const std::string& p) { std::string b = ReadBytes(p); b[b.size() / 2] ^= 0x10; WriteBytes(p, b); }},
        Unread{"CutShort", [](const std::string& p) { std::string b = ReadBytes(p); b.resize(b.size() / 2); WriteBytes(p, b); }},
        Unread{"Empty", [](const std::string& p) { WriteBytes(p, ""); }},
        Unread{"AnotherKey",
               [](const std::string& p) {
                 // The text is in the save format but enciphered with the help file's key, so the
                 // file is whole yet not in the data key.
                 std::string text = "Game = {\n Options = {\n PlayerName=\"Robin\"\n }\n}\n";
                 ASSERT_TRUE(vortaline::WriteEncipheredFile(p.c_str(), &text, vortaline::kHelpFileKey,
                                                            vortaline::kHelpFileKeyLength));
               }},
        Unread{"AFifo",
               [](const std::string& p) {
                 // mkfifo fails on a name that already exists, so the save is removed first.
                 ASSERT_EQ(unlink(p.c_str()), 0);
                 ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
               }},
        Unread{"TooLarge",
               [](const std::string& p) {
                 // Sparse: 100 MB that cost no disk.
                 ASSERT_EQ(truncate(p.c_str(), static_cast<off_t>(100) << 20), 0);
               }}),
    [](const auto& info) { return std::string(info.param.name); });

// Earlier builds told of a set-aside save at the next start, from a name the new save carried:
// such a save is still told once, in a box naming the file.
TEST_F(SaveFileTest, ASaveOfAnEarlierBuildNamingASetAsideFileIsToldOnce) {
  // OConfig writes the text in the save's own format. The set-aside name in it is relative, and
  // the box must show it joined to the save folder.
  vortaline::OConfig earlier;
  earlier.SetString("Game.SetAside", "Vortal.dat.damaged-20200101-000000");
  earlier.SetString("Game.Options.PlayerName", "Robin");
  WriteSave(earlier.SaveToString() + "\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Start().playerName, "Robin");
  // Three starts in all, the middle one after Restart's save; across all of them the name yields
  // exactly one box.
  Restart();
  Start();
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(host->backend.messageBoxes.size(), 1u);
  EXPECT_NE(host->backend.messageBoxes[0].second.find(saveDir + "/Vortal.dat.damaged-20200101-000000"),
            std::string::npos)
      << host->backend.messageBoxes[0].second;
}

struct Kept {
  const char* name;
  std::vector<std::pair<const char*, int>> older;  // set-aside files there before, each with its age in days
  std::vector<const char*> left;                     // those still there after the new one joins them
};

void PrintTo(const Kept& c, std::ostream* os) { *os << c.name; }

class SetAsideSaves : public SaveFileTest, public ::testing::WithParamInterface<Kept> {};

TEST_P(SetAsideSaves, AFewAreKeptTheOldestByTimeDroppedNeverTheOneJustMoved) {
  const Kept& c = GetParam();
  // Ages count back from now in days of 86400 seconds, so 40 days gives now minus 3,456,000.
  const time_t now = time(nullptr);
  for (const auto& [name, days] : c.older) {
    const std::string path = saveDir + "/" + name;
    // Each older file holds its own name, so none can be taken for the moved save, whose contents
    // are "not a save at all".
    WriteBytes(path, name);
    const struct timespec times[2] = {{now - days * 86400, 0}, {now - days * 86400, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  WriteBytes(SavePath(), "not a save at all");
  ::testing::internal::CaptureStderr();
  Start().SaveOptions();
  const std::string said = ::testing::internal::GetCapturedStderr();
  std::vector<std::string> aside = SetAside();
  // With InOrder, four older files and two left give three afterwards: the two newest by time plus
  // the one just moved.
  ASSERT_EQ(aside.size(), c.left.size() + 1);
  // The moved file is found by its contents, not its name, because the game gives the name its own
  // stamp.
  const auto moved = std::find_if(aside.begin(), aside.end(), [&](const std::string& name) {
    return ReadBytes(saveDir + "/" + name) == "not a save at all";
  });
  ASSERT_NE(moved, aside.end()) << "the file just moved aside is kept";
  EXPECT_NE(said.find(saveDir + "/" + *moved), std::string::npos) << said;
  aside.erase(moved);
  // LaterStamps shows that the rule goes by file time. The 30-day-old 20980101 file is dropped,
  // though its stamp sorts between the two that are kept.
  std::vector<std::string> left(c.left.begin(), c.left.end());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(aside, left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetAsideSaves,
    ::testing::Values(
        Kept{"InOrder",
             {{"Vortal.dat.damaged-20200101-000000", 40}, {"Vortal.dat.damaged-20210101-000000", 30},
              {"Vortal.dat.damaged-20220101-000000", 20}, {"Vortal.dat.damaged-20230101-000000", 10}},
             {"Vortal.dat.damaged-20220101-000000", "Vortal.dat.damaged-20230101-000000"}},
        // A clock set back, or files copied in: the stamps sort after the new one's.
        Kept{"LaterStamps",
             {{"Vortal.dat.damaged-20990101-000000", 10}, {"Vortal.dat.damaged-20980101-000000", 30},
              {"Vortal.dat.damaged-20970101-000000", 20}},
             {"Vortal.dat.damaged-20990101-000000", "Vortal.dat.damaged-20970101-000000"}},
        Kept{"FewerThanKept", {{"Vortal.dat.damaged-20990101-000000", 10}}, {"Vortal.dat.damaged-20990101-000000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, AGoodOrMissingSaveIsNeverMovedAside) {
  Start().SaveOptions();  // no save before
  Start().SaveOptions();  // a good one
  EXPECT_TRUE(SetAside().empty());
  EXPECT_FALSE(saveFileMissing);
}

// Whatever holds the old temporary name, planted after the start or left by a crashed run, is
// neither followed nor in the way.
TEST_F(SaveFileTest, NothingInTheTemporaryFilesPlaceIsFollowedOrBlocksTheSave) {
  const std::string victim = saveDir + "/players-notes.txt";
  struct Case {
    const char* name;
    std::function<void(const std::string& at)> plant;
  } cases[] = {
      {"a link to a file of the player's", [&](const std::string& at) { ASSERT_EQ(symlink(victim.c_str(), at.c_str()), 0); }},
      {"a folder", [](const std::string& at) { ASSERT_EQ(mkdir(at.c_str(), 0755), 0); }},
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
  };
  // Levels go 1, 2, 0 across the cases, so each save differs from the one before and the read-back
  // proves that this save landed.
  int level = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(victim, "keep me");
    AMyGame& game = Start();
    // Planted after Start, because a start removes leftover temporary files, as the killed-save
    // test shows.
    c.plant(SavePath() + ".tmp");
    game.level = level = (level + 1) % 3;
    // Lives to the end of the loop body, so it covers the save and its checks in every case, the
    // FIFO case included.
    testsupport::Deadline deadline("the save waits on what holds the temporary name");
    game.SaveOptions();
    EXPECT_FALSE(game.lastSaveFailed);
    EXPECT_EQ(ReadBytes(victim), "keep me");
    struct stat st;
    // lstat, not stat, so a link left at the save's own name would show as a link rather than as
    // its target.
    ASSERT_EQ(lstat(SavePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(Start().level, level);
    std::system(("rm -rf '" + SavePath() + ".tmp'").c_str());
  }
  EXPECT_TRUE(host->backend.messageBoxes.empty());
}

TEST_F(SaveFileTest, ATemporaryFileLeftByAKilledSaveIsRemovedAtStart) {
  WritePlayersSave(SavePath());
  // Both the plain temporary name and a suffixed one are left behind; the start removes both and
  // still loads the player's save.
  WriteBytes(SavePath() + ".tmp", "half a save");
  WriteBytes(SavePath() + ".tmp-x0Yz9Q", "half a save");
  EXPECT_EQ(Start().playerName, "Robin");
  EXPECT_NE(access((SavePath() + ".tmp").c_str(), F_OK), 0);
  EXPECT_NE(access((SavePath() + ".tmp-x0Yz9Q").c_str(), F_OK), 0);
}

// ---------------------------------------------------------------------------------------------
// A save left in the data folder

class DataFolderSave : public SaveFileTest {
 protected:
  // A data folder of its own: the generated data linked in, beside a save of the player's.
  void SetUp() override {
    SaveFileTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(testsupport::LinkedFolder(
        dataDir, "vortaline-datafolder", [](const std::string& name) { return name == "Vortal.dat"; }, ownData));
    // WritePlayersSave renames the save out of the save folder, so the start under test finds none
    // of its own there.
    WritePlayersSave(ownData + "/Vortal.dat");
    // Set only after the save is written, so the helper's own start still ran on the generated
    // data.
    vortaline::SetDataDirectory(ownData);
  }
  void TearDown() override {
    SaveFileTest::TearDown();
    if (!ownData.empty()) std::system(("rm -rf '" + ownData + "'").c_str());
  }
  std::string ownData;
};

TEST_F(DataFolderSave, CarriesOverWhenTheSaveFolderHasNone) {
  const std::string left = ReadBytes(ownData + "/Vortal.dat");
  AMyGame& game = Start();
  EXPECT_FALSE(saveFileMissing);
  EXPECT_EQ(game.playerName, "Robin");
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.gameKind, 3);
  std::string table;
  game.scoresTable.SaveToText(table);
  EXPECT_NE(table.find("Robin\t310\t77"), std::string::npos) << table;

  game.playerName = "Robin Hood";
  game.SaveOptions();
  EXPECT_EQ(ReadBytes(ownData + "/Vortal.dat"), left) << "the data folder's save is only read";
  EXPECT_EQ(Start().playerName, "Robin Hood") << "the save folder's own save comes first from then on";
}

TEST_F(DataFolderSave, ADamagedOneThereIsIgnoredAndLeftAlone) {
  std::string bytes = ReadBytes(ownData + "/Vortal.dat");
  // Flipping bit 0x40 of the middle byte makes the file unreadable; the bytes then go to a new
  // file at the same name.
  bytes[bytes.size() / 2] ^= 0x40;
  ASSERT_EQ(unlink((ownData + "/Vortal.dat").c_str()), 0);
  WriteBytes(ownData + "/Vortal.dat", bytes);
  AMyGame& game = Start();
  EXPECT_TRUE(saveFileMissing);
  EXPECT_EQ(game.playerName, "");
  game.SaveOptions();
  EXPECT_EQ(ReadBytes(ownData + "/Vortal.dat"), bytes);
  // Unlike an unread save in the save folder, this one is set aside in neither folder.
  EXPECT_TRUE(Names(ownData, "Vortal.dat.damaged-").empty());
  EXPECT_TRUE(SetAside().empty());
}

// The data folder's save stands in only for a missing one: an own save that is there but cannot
// be read is set aside, and the data folder's copy is neither read nor written.
TEST_F(DataFolderSave, StandsInForNoOwnSaveThatIsThereButUnreadable) {
  const std::string left = ReadBytes(ownData + "/Vortal.dat");
  for (const char* kind : {"damaged", "a FIFO"}) {
    SCOPED_TRACE(kind);
    // The glob stands outside the quotes so the shell expands it. This clears the save, set-aside
    // and temporary files of the round before, and keeps the set-aside count at one per round.
    std::system(("rm -f '" + saveDir + "'/Vortal.dat*").c_str());
    if (std::string(kind) == "a FIFO")
      ASSERT_EQ(mkfifo(SavePath().c_str(), 0600), 0);
    else
      WriteBytes(SavePath(), "not a save at all");
    // Covers the rest of the round, from the start that meets the FIFO onward.
    testsupport::Deadline deadline("the start reads the save");
    AMyGame& game = Start();
    EXPECT_TRUE(saveFileMissing);
    EXPECT_EQ(game.playerName, "");
    ::testing::internal::CaptureStderr();
    game.SaveOptions();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SetAside().size(), 1u);
    EXPECT_EQ(ReadBytes(ownData + "/Vortal.dat"), left);
    // The prefix "Vortal.dat." catches both set-aside and temporary names in the data folder.
    EXPECT_TRUE(Names(ownData, "Vortal.dat.").empty());
    EXPECT_EQ(Start().playerName, "") << "the save folder's new save comes first";
  }
}

// ---------------------------------------------------------------------------------------------
// No save folder

TEST_F(SaveFileTest, WithNoSaveFolderThePlayerIsToldOnceAndNothingLandsInTheWorkingFolder) {
  std::string working;
  ASSERT_TRUE(testsupport::NewFolder("vortaline-working", working));
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  // Working in the new folder makes any write to a relative path show up here as a new entry.
  ASSERT_EQ(chdir(working.c_str()), 0);
  WriteBytes(working + "/afile", "x");
  // XDG_DATA_HOME points below a regular file, so no folder can be made there: mkdir under a file
  // fails with ENOTDIR.
  setenv("XDG_DATA_HOME", (working + "/afile/below").c_str(), 1);
  vortaline::SetSaveDirectory("");

  ::testing::internal::CaptureStderr();
  AMyGame& game = Start();
  game.SaveOptions();
  game.SaveOptions();
  const std::string said = ::testing::internal::GetCapturedStderr();

  // The environment, save folder and working folder are restored before any ASSERT can return
  // early.
  unsetenv("XDG_DATA_HOME");
  vortaline::SetSaveDirectory(saveDir);
  ASSERT_EQ(chdir(before), 0);
  EXPECT_TRUE(game.lastSaveFailed);
  EXPECT_EQ(host->backend.messageBoxes.size(), 1u);
  // An empty prefix lists every entry, so only ".", ".." and the test's own file may be there.
  EXPECT_EQ(Names(working, ""), (std::vector<std::string>{".", "..", "afile"})) << "nothing written in the working folder";
  EXPECT_NE(said.find("Vortaline: The game has no folder"), std::string::npos) << said;
  // When the first and last "Vortaline: " are at the same place, the prefix appears once; the
  // check above shows it appears at all.
  EXPECT_EQ(said.find("Vortaline: "), said.rfind("Vortaline: ")) << "told once: " << said;
  std::system(("rm -rf '" + working + "'").c_str());
}

// ---------------------------------------------------------------------------------------------
// A save that fails

struct Failure {
  const char* name;
  std::function<void(const std::string& path)> make;  // turns a good save into one that cannot be replaced
  std::function<void(const std::string& path)> undo;
  const char* reason;  // what the system says
};

void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class FailingSave : public SaveFileTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingSave, SaysSoOnceInABoxOnEveryFailureOnStderrAndKeepsTheOldFile) {
  const Failure& c = GetParam();
  AMyGame& game = Start();
  game.level = 1;
  game.SaveOptions();
  ASSERT_FALSE(game.lastSaveFailed);
  c.make(SavePath());
  // This is empty for the folder case, since ReadBytes gives nothing for a folder.
  const std::string before = ReadBytes(SavePath());

  game.level = 2;
  // Two failing saves in a row. Each must name the path and the reason on stderr, while only the
  // first adds a box.
  for (int attempt = 0; attempt < 2; ++attempt) {
    ::testing::internal::CaptureStderr();
    game.SaveOptions();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(SavePath()), std::string::npos) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_TRUE(game.lastSaveFailed);
  }
  ASSERT_EQ(host->backend.messageBoxes.size(), 1u) << "one box a session";
  EXPECT_NE(host->backend.messageBoxes[0].second.find(c.reason), std::string::npos);
  EXPECT_EQ(ReadBytes(SavePath()), before);
  EXPECT_TRUE(Names(saveDir, "Vortal.dat.tmp").empty()) << "no temporary file is left";

  c.undo(SavePath());
  game.SaveOptions();
  EXPECT_FALSE(game.lastSaveFailed) << "the latest save counts";
  EXPECT_EQ(host->backend.messageBoxes.size(), 1u);
  EXPECT_EQ(Start().level, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailingSave,
    ::testing::Values(
        Failure{"AFolderInTheFilesPlace",
                [](const std::string& p) {
                  // A folder takes the save's name, and a file cannot be renamed onto a folder;
                  // the reason looked for is the text for EISDIR.
                  ASSERT_EQ(unlink(p.c_str()), 0);
                  ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
                },
                [](const std::string& p) { ASSERT_EQ(rmdir(p.c_str()), 0); }, "Is a directory"},
        Failure{"AFullDisk", [](const std::string&) { vortaline::SetWriteFailureForTests(ENOSPC); },
                [](const std::string&) { vortaline::SetWriteFailureForTests(0); }, "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileTest, AnUnreadSaveInAFolderIsNotMovedAndTheSaveFails) {
  // A folder at the save's name counts as an unread save when the game starts.
  ASSERT_EQ(mkdir(SavePath().c_str(), 0755), 0);
  AMyGame& game = Start();
  EXPECT_TRUE(saveFileMissing);
  ::testing::internal::CaptureStderr();
  game.SaveOptions();
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(game.lastSaveFailed);
  EXPECT_TRUE(SetAside().empty());
  EXPECT_TRUE(IsFolder(SavePath()));
}

// ---------------------------------------------------------------------------------------------
// A finished game

struct Finished {
  const char* name;
  int kind;
  bool countdownOnly;  // saved while the end countdown still runs
};

void PrintTo(const Finished& c, std::ostream* os) { *os << c.name; }

class FinishedGame : public SaveFileTest, public ::testing::WithParamInterface<Finished> {};

TEST_P(FinishedGame, IsNeverContinuedTheNextStartBeginsANewOneOfTheSameKindAndLevel) {
  const Finished& c = GetParam();
  AMyGame& game = Start();
  // Autosave is on, so an unfinished game would be continued; the test shows that a finished one
  // is not.
  game.autosave = true;
  game.gameKind = c.kind;
  game.level = 2;
  game.NewGame();
  game.scoresTable.AddRecordLine("1-1-126\tPat\t200\t40");
  game.score = 120;
  // Fill the board so that it stands out from any new one.
  for (int i = 0; i < game.boardSize; ++i)
    for (int j = 0; j < game.boardSize; ++j)
      if (AMyGame::CellOnBoardOf(c.kind, i, j) && !AMyGame::IsPortalCellOf(c.kind, i, j)) game.cells[i][j] = 1 + (i + 2 * j) % 6;
  // endCountdown 1 starts the end countdown, and nine frames run it out to gameOver 1. The
  // countdownOnly case instead saves while it still runs.
  game.endCountdown = 1;
  if (!c.countdownOnly) {
    Frames(9);
    ASSERT_EQ(game.gameOver, 1);
  }
  game.SaveOptions();

  AMyGame& next = Start();
  EXPECT_EQ(next.gameKind, c.kind);
  EXPECT_EQ(next.level, 2);
  EXPECT_TRUE(next.autosave);
  EXPECT_EQ(next.gameOver, 0);
  EXPECT_EQ(next.endCountdown, 0);
  EXPECT_EQ(next.score, 0);
  // Counts playable cells that differ from the pattern. More than 20 differing cells means a fresh
  // board was drawn.
  int differing = 0;
  for (int i = 0; i < next.boardSize; ++i)
    for (int j = 0; j < next.boardSize; ++j)
      if (AMyGame::CellOnBoardOf(c.kind, i, j) && !AMyGame::IsPortalCellOf(c.kind, i, j))
        differing += next.cells[i][j] != 1 + (i + 2 * j) % 6;
  EXPECT_GT(differing, 20) << "a new board, not the finished one";
  std::string table;
  next.scoresTable.SaveToText(table);
  EXPECT_NE(table.find("Pat\t200\t40"), std::string::npos) << table;
  // The new game goes on: its frames run and a later save continues it.
  Frames(50);
  next.SaveOptions();
  int again[kGridSize][kGridSize];
  // A 2-D array is contiguous, so one copy of kGridSize * kGridSize ints takes the whole board.
  std::copy(&next.cells[0][0], &next.cells[0][0] + kGridSize * kGridSize, &again[0][0]);
  AMyGame& third = Start();
  for (int i = 0; i < kGridSize; ++i)
    for (int j = 0; j < kGridSize; ++j) EXPECT_EQ(third.cells[i][j], again[i][j]) << i << "," << j;
}

// Kinds 2, 0 and 7 cover a full Lines board, a lost Jumping game and a finished Chains game; the
// last case saves during the countdown.
INSTANTIATE_TEST_SUITE_P(Kinds, FinishedGame,
                         ::testing::Values(Finished{"LinesFull", 2, false}, Finished{"JumpingLost", 0, false},
                                           Finished{"ChainsHexOver", 7, false},
                                           Finished{"LinesInTheEndCountdown", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
