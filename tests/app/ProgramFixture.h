// The whole program over the headless backend, pointed at the generated data and a save folder
// of the test's own.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "engine/core/DataFiles.h"
#include "engine/platform/Platform.h"
#include "support/TestData.h"

namespace fixtures {

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string data = testsupport::DataDir();
    ASSERT_TRUE(testsupport::GeneratedDataIn(data));
    vortaline::SetDataDirectory(data);
    char pattern[] = "/tmp/vortaline-save-XXXXXX";
    saveDir = mkdtemp(pattern);
    vortaline::SetSaveDirectory(saveDir);
  }
  void TearDown() override {
    vortaline::SetDataDirectory(".");
    vortaline::SetSaveDirectory("");
    if (!saveDir.empty()) std::system(("rm -rf " + saveDir).c_str());
    platform::SetCurrent(nullptr);
  }
  std::string saveDir;
};

}  // namespace fixtures
