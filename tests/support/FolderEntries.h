// What a test finds in a folder and in a file after the code under test has run.
#pragma once
#include <dirent.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace testsupport {

// The names in folder, "." and ".." left out; empty when it cannot be read.
inline std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.insert(entry->d_name);
    closedir(dir);
  }
  return names;
}

// The bytes of the file at path; empty when it cannot be read.
inline std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
