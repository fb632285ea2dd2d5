// A data file that one of its reader's caps refuses: the program goes on as the file's fallback
// has it (balls or a board unseen, "Invalid file", a silent sound, the red block, the intro's
// box) and names the file on stderr once, with the cap.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/OMainWindow.h"
#include "app/ProgramFixture.h"
#include "engine/bitmap/OBitmap.h"
#include "engine/clip/ClipFileWriter.h"
#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/screen/OEngine.h"
#include "game/AGameWnd.h"
#include "support/Deadline.h"
#include "support/TestData.h"

using platform::HeadlessPlatform;

namespace {

using Bytes = std::vector<uint8_t>;

// A clip of the pictures, each a frame: flat JPEGs of width x height (count of them), the header
// telling that size, then a raw picture of extraPixels x 1 when that is given.
Bytes JpegClip(int width, int height, int count, int extraPixels = 0) {
  clipfile::File file;
  clipfile::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.type = clipfile::kJpeg;
  picture.jpegData = clipfile::EncodeJpeg(width, height, Bytes(size_t(width) * height * 3, 0x50), 50);
  file.pictures.assign(size_t(count), picture);
  if (extraPixels > 0) {
    clipfile::Picture extra;
    extra.width = extraPixels;
    extra.height = 1;
    extra.bgr.assign(size_t(extraPixels) * 3, 0x40);
    file.pictures.push_back(extra);
  }
  return clipfile::Encode(file);
}

// 8-bit mono PCM of frames frames of silence at rate frames a second.
Bytes QuietWave(uint32_t rate, uint32_t frames) {
  Bytes wav(44 + frames, 0x80);
  auto put = [&wav](size_t at, uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) wav[at + size_t(k)] = uint8_t(value >> (8 * k));
  };
  std::memcpy(&wav[0], "RIFF", 4);
  put(4, 36 + frames, 4);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put(16, 16, 4);
  put(20, 1, 2);
  put(22, 1, 2);
  put(24, rate, 4);
  put(28, rate, 4);
  put(32, 1, 2);
  put(34, 8, 2);
  std::memcpy(&wav[36], "data", 4);
  put(40, frames, 4);
  return wav;
}

// The help text as the game's container holds it.
Bytes HelpFile(const std::string& text) {
  char pattern[] = "/tmp/vortaline-help-XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0) return {};
  close(fd);
  Bytes bytes;
  if (vortaline::WriteEncipheredFile(pattern, &text, vortaline::kHelpFileKey, vortaline::kHelpFileKeyLength))
    vortaline::ReadWholeFile(pattern, bytes, SIZE_MAX);
  std::remove(pattern);
  return bytes;
}

class RefusedFile : public fixtures::ProgramRun {
 protected:
  void TearDown() override {
    fixtures::ProgramRun::TearDown();
    if (!data.empty()) std::system(("rm -rf '" + data + "'").c_str());
  }
  // A data folder of links to the generated data, each of the files (relative path, bytes) put in
  // place of a link or beside them, one folder deep at most.
  bool DataWith(const std::vector<std::pair<std::string, Bytes>>& files) {
    const std::string from = testsupport::DataDir();
    if (!testsupport::LinkedFolder(from, "vortaline-refused", [](const std::string&) { return false; }, data))
      return false;
    for (const auto& [relative, bytes] : files) {
      const size_t slash = relative.find('/');
      if (slash != std::string::npos) {
        const std::string folder = data + "/" + relative.substr(0, slash);
        std::string inner;
        // The folder's link becomes a folder of links, one of them replaced.
        struct stat st;
        if (lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
          if (!testsupport::LinkedFolder(from + "/" + relative.substr(0, slash), "vortaline-refused",
                                         [](const std::string&) { return false; }, inner) ||
              unlink(folder.c_str()) != 0 || rename(inner.c_str(), folder.c_str()) != 0)
            return false;
        }
      }
      const std::string path = data + "/" + relative;
      unlink(path.c_str());
      if (bytes.empty() || !vortaline::WriteFileAtomically(path, bytes.data(), bytes.size())) return false;
    }
    return true;
  }
  std::string data;
};

TEST_F(RefusedFile, EachFileRefusedAtACapIsNamedOnceWithTheCap) {
  const std::string big = "<add_jpeg_big_big.jpg> <pic_up_big> Pictures.";
  const Bytes bigJpeg = clipfile::EncodeJpeg(800, 751, Bytes(800 * 751 * 3, 0x60), 50);
  // Seven pictures at the pixel cap: six fill all but 594304 pixels of the help's budget.
  const Bytes capJpeg = clipfile::EncodeJpeg(800, 750, Bytes(800 * 750 * 3, 0x60), 50);
  std::vector<std::pair<std::string, Bytes>> seven;
  std::string sevenTags;
  for (int k = 0; k < 7; ++k) {
    const std::string key = "p" + std::to_string(k);
    seven.push_back({key + ".jpg", capJpeg});
    sevenTags += "<add_jpeg_" + key + "_" + key + ".jpg> <pic_up_" + key + ">";
  }
  seven.push_back({"help.dat", HelpFile(sevenTags + " Pictures.")});
  const struct {
    const char* what;
    std::vector<std::pair<std::string, Bytes>> files;
    const char* named;  // the file named on stderr
    std::string cap;    // the words of its cap
  } cases[] = {
      {"a ball clip past the picture cap", {{"clp/ball0.clp", JpegClip(800, 751, 1)}}, "clp/ball0.clp",
       "a picture of 800 x 751 pixels, over the 600000 a picture may have"},
      {"a board clip past the file's cap",
       {{"clp/bg_s.clp", JpegClip(774, 774, 4, int(kMaxClipFilePixels - 4 * 774 * 774 + 1))}}, "clp/bg_s.clp",
       "pictures of 2400001 pixels by picture 5, over the 2400000 a clip file may hold in all"},
      {"a help file over 128 KiB", {{"help.dat", HelpFile(std::string(140 << 10, 'a'))}}, "help.dat",
       "over 128 KiB, the most its reader takes"},
      {"a sound past its frame cap", {{"wav/i0.wav", QuietWave(192000, 5 * 44100 + 1)}}, "wav/i0.wav",
       "a sound of 220501 frames, over the 220500 a sound may have"},
      {"a help picture past the pixel cap", {{"help.dat", HelpFile(big)}, {"big.jpg", bigJpeg}}, "big.jpg",
       "a JPEG picture of 800 x 751 pixels, over the 600000 a picture may have"},
      {"a help picture past what is left of the budget", seven, "p6.jpg",
       "a JPEG picture of 800 x 750 pixels, over the 594304 left of the 4194304 the pictures of its text may "
       "share"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(DataWith(c.files));
    vortaline::SetDataDirectory(data);
    HeadlessPlatform host;
    host.Key(0x1B, 500);  // ends the intro
    host.Key(0x1B, 500);  // ends the game
    host.SetIdleCloseMs(5000);
    bool started = false;
    host.onWait = [&](HeadlessPlatform&) { started = started || (gameScreen && currentScreen == gameScreen); };
    ::testing::internal::CaptureStderr();
    int code = -1;
    {
      testsupport::Deadline deadline("the program with a file refused at a cap");
      code = VortalineMain(host);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << said;
    EXPECT_TRUE(started) << "the game screen was never reached";
    const std::string line = "the data file " + data + "/" + c.named + " is refused at a cap: " + c.cap + "\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(c.named), said.rfind(c.named)) << "named more than once: " << said;
    std::system(("rm -rf '" + data + "'").c_str());
    data.clear();
  }
}

// The intro cannot be done without: past its cap the game's own box ends the program, and stderr
// says first which cap refused the file that is there. Four frames of 400 x 400 are inside it.
TEST_F(RefusedFile, AnIntroPastTheFileCapEndsWithItsBoxAndNamesTheCap) {
  ASSERT_TRUE(DataWith({{"clp/intro.clp", JpegClip(700, 700, 5)}}));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        vortaline::SetDataDirectory(data);
        HeadlessPlatform host;
        host.Key(0x1B, 500);
        host.Key(0x1B, 500);
        VortalineMain(host);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(255),
      // The child makes its data folder anew: its name is its own.
      "the data file /tmp/vortaline-refused-[^/]*/clp/intro.clp is refused at a cap: pictures of 2450000 pixels by picture 5, over the 2400000 a clip file may hold in "
          "all\n(.|\n)*File intro.clp not found!!!");

  std::system(("rm -rf '" + data + "'").c_str());
  ASSERT_TRUE(DataWith({{"clp/intro.clp", JpegClip(400, 400, 4)}}));
  vortaline::SetDataDirectory(data);
  HeadlessPlatform host;
  host.Key(0x1B, 500);
  host.Key(0x1B, 500);
  host.SetIdleCloseMs(5000);
  bool started = false;
  host.onWait = [&](HeadlessPlatform&) { started = started || (gameScreen && currentScreen == gameScreen); };
  ::testing::internal::CaptureStderr();
  int code = -1;
  {
    testsupport::Deadline deadline("the program with a 4-frame intro");
    code = VortalineMain(host);
  }
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0) << said;
  EXPECT_TRUE(started) << "the game screen was never reached";
  EXPECT_EQ(said.find("intro.clp"), std::string::npos) << said;
}

}  // namespace
