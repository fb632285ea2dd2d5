// Where the tests find the generated data: VORTALINE_DATA when it is set, else the folder this
// build generates the data into, so a test binary run on its own tests what ctest tests.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace testsupport {

inline std::string DataDir() {
  const char* chosen = std::getenv("VORTALINE_DATA");
  if (chosen && *chosen) return chosen;
#ifdef VORTALINE_TEST_DATA_DIR
  return VORTALINE_TEST_DATA_DIR;
#else
  return "";
#endif
}

// Success when the folder holds the generated data; else a failure that says what to do. A test
// that needs the data asserts this instead of skipping, so a missing folder cannot pass unseen.
inline ::testing::AssertionResult GeneratedDataIn(const std::string& dir) {
  if (dir.empty()) return ::testing::AssertionFailure() << "no data folder: set VORTALINE_DATA to the generated data";
  struct stat info;
  for (const char* needed : {"main.dat", "clp"}) {
    if (::stat((dir + "/" + needed).c_str(), &info) != 0)
      return ::testing::AssertionFailure() << "the generated data is missing: no " << needed << " in " << dir
                                           << " (build the vortaline_data target, or set VORTALINE_DATA)";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
