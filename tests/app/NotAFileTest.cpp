// A data file that is a FIFO, a folder or a device: the program passes over it as over a missing
// one, without waiting on it, and names it on stderr.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/OMainWindow.h"
#include "app/ProgramFixture.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/screen/OEngine.h"
#include "game/AMyGame.h"
#include "support/Deadline.h"
#include "support/TestData.h"

using platform::HeadlessPlatform;

namespace {

// The entry LinkedFolder leaves out.
std::string leftOut;

class NotAFile : public fixtures::ProgramRun {
 protected:
  void TearDown() override {
    fixtures::ProgramRun::TearDown();
    if (!data.empty()) std::system(("rm -rf '" + data + "'").c_str());
  }
  // A data folder of links to the generated data without the file at relative (a name or one
  // folder and a name), which then is the test's to make. Its full path is returned.
  std::string DataWithout(const std::string& relative) {
    const std::string from = testsupport::DataDir();
    const size_t slash = relative.find('/');
    leftOut = relative.substr(0, slash);
    auto skip = [](const std::string& name) { return name == leftOut; };
    if (!testsupport::LinkedFolder(from, "vortaline-notafile", skip, data)) return "";
    if (slash != std::string::npos) {
      const std::string folder = data + "/" + leftOut;
      leftOut = relative.substr(slash + 1);
      std::string inner;
      if (!testsupport::LinkedFolder(from + "/" + relative.substr(0, slash), "vortaline-notafile", skip, inner) ||
          rename(inner.c_str(), folder.c_str()) != 0)
        return "";
    }
    return data + "/" + relative;
  }
  std::string data;
};

TEST_F(NotAFile, EachDataFileThatIsNoRegularFileIsNamedAndPassedOver) {
  struct File {
    const char* path;
    bool demo;  // read only when a demo starts
  };
  const File files[] = {
      {"main.dat", false}, {"help.dat", false}, {"clp/ball0.clp", false}, {"wav/i0.wav", false}, {"demo2.dat", true},
  };
  struct Kind {
    const char* what;
    std::function<int(const char* path)> make;
  };
  const Kind kinds[] = {
      {"a FIFO", [](const char* path) { return mkfifo(path, 0644); }},
      {"a folder", [](const char* path) { return mkdir(path, 0755); }},
      {"a device", [](const char* path) { return symlink("/dev/null", path); }},
  };
  for (const File& file : files) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(file.path) + " is " + kind.what);
      const std::string path = DataWithout(file.path);
      ASSERT_FALSE(path.empty());
      ASSERT_EQ(kind.make(path.c_str()), 0);
      vortaline::SetDataDirectory(data);
      HeadlessPlatform host;
      host.Key(0x1B, 500);  // ends the intro
      host.Key(0x1B, 500);  // ends the game
      host.SetIdleCloseMs(5000);
      bool started = false;
      host.onWait = [&](HeadlessPlatform&) {
        if (started || !gameScreen || currentScreen != gameScreen) return;
        started = true;
        if (file.demo) static_cast<AMyGame*>(gameScreen)->StartDemo();
      };
      ::testing::internal::CaptureStderr();
      int code = -1;
      {
        testsupport::Deadline deadline("the program waits on what stands at a data file's name");
        code = VortalineMain(host);
      }
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(code, 0) << said;
      EXPECT_TRUE(started) << "the game screen was never reached";
      EXPECT_NE(said.find(path + " is not a regular file"), std::string::npos) << said;
      std::system(("rm -rf '" + data + "'").c_str());
      data.clear();
    }
  }
}

}  // namespace
