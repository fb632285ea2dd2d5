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
    ASSERT_TRUE(testsupport::UseGeneratedData());
    ASSERT_TRUE(testsupport::UseNewSaveFolder("vortaline-save", saveDir));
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
