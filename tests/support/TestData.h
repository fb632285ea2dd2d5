// Where the tests find the generated data: VORTALINE_DATA when it is set, else the folder this
// build generates the data into, so a test binary run on its own tests what ctest tests. The
// fixtures read it through a folder of links that holds no save.
#pragma once
#include <dirent.h>
#include <strings.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/DataFiles.h"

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

// A new empty folder /tmp/<prefix>-XXXXXX, named in made.
inline ::testing::AssertionResult NewFolder(const std::string& prefix, std::string& made) {
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return ::testing::AssertionFailure() << "cannot make " << pattern;
  made = pattern;
  return ::testing::AssertionSuccess();
}

// A new folder, set as the save folder: no test reads or writes a save of anybody else's.
inline ::testing::AssertionResult UseNewSaveFolder(const std::string& prefix, std::string& made) {
  ::testing::AssertionResult done = NewFolder(prefix, made);
  if (done) vortaline::SetSaveDirectory(made);
  return done;
}

// A new folder holding a link to every entry of the folder from that skip does not pick out:
// the generated data with some of its files left out or replaced by the test's own.
inline ::testing::AssertionResult LinkedFolder(const std::string& from, const std::string& prefix,
                                               bool (*skip)(const std::string& name), std::string& made) {
  ::testing::AssertionResult done = NewFolder(prefix, made);
  if (!done) return done;
  DIR* dir = opendir(from.c_str());
  if (!dir) return ::testing::AssertionFailure() << "cannot read " << from;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || skip(name)) continue;
    if (symlink((from + "/" + name).c_str(), (made + "/" + name).c_str()) != 0) {
      closedir(dir);
      return ::testing::AssertionFailure() << "cannot link " << name << " into " << made;
    }
  }
  closedir(dir);
  return ::testing::AssertionSuccess();
}

// Points the data lookup at the generated data, whose folder goes to *dir when asked for; the
// failure of GeneratedDataIn when it is missing. The folder the lookup gets is one of links of
// this process's own, made once, without any save: the generated folder itself may hold one (the
// game saves beside its data when started from it), and no test reads a save of anybody's.
inline ::testing::AssertionResult UseGeneratedData(std::string* dir = nullptr) {
  const std::string found = DataDir();
  ::testing::AssertionResult there = GeneratedDataIn(found);
  if (!there) return there;
  struct Links {
    std::string from, path;
    pid_t owner = getpid();
    // A forked child's exit leaves the folder to its parent.
    ~Links() {
      if (!path.empty() && getpid() == owner) std::system(("rm -rf '" + path + "'").c_str());
    }
  };
  static Links links;
  if (links.path.empty() || links.from != found) {
    if (!links.path.empty()) std::system(("rm -rf '" + links.path + "'").c_str());
    links.path.clear();
    std::string made;
    ::testing::AssertionResult done = LinkedFolder(
        found, "vortaline-data",
        [](const std::string& name) { return strncasecmp(name.c_str(), "vortal.dat", 10) == 0; }, made);
    if (!made.empty()) links.path = made;
    if (!done) return done;
    links.from = found;
  }
  vortaline::SetDataDirectory(links.path);
  if (dir) *dir = links.path;
  return there;
}

}  // namespace testsupport
