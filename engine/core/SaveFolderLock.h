// One running game to a save folder: a second copy would read the same save, and the one closed
// last would write its table over the other's. The lock is an exclusive flock on the folder and
// on a file in it, held from before the save is read to the end of the session; the system drops
// it when the process ends in any way, so a crash never leaves the folder locked.
#pragma once
#include <string>

namespace vortaline {

// The lock file's name in the save folder; it stays there between sessions. Whatever else stands
// at that name is left as it is.
inline constexpr char kSaveLockFileName[] = "Vortal.lock";

class SaveFolderLock {
 public:
  enum Result {
    Taken,        // this lock holds the folder
    Held,         // another process (or another lock in this one) holds it
    Unavailable,  // neither the folder nor the lock file can be locked (errno in errorNumber)
  };

  SaveFolderLock() = default;
  ~SaveFolderLock() { Release(); }
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  // Takes the lock of folder without waiting. A lock this object already holds is let go first.
  Result Take(const std::string& folder, int* errorNumber = nullptr);
  void Release();
  bool Holds() const { return folderFd >= 0 || fileFd >= 0; }

 private:
  int folderFd = -1;
  int fileFd = -1;
};

}  // namespace vortaline
