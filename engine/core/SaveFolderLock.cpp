#include "engine/core/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vortaline {
namespace {

// flock without waiting: 0, or the errno (EWOULDBLOCK when someone else holds it).
int LockNow(int fd) {
  int result;
  do
    result = flock(fd, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

// The lock file when a plain file or nothing stands at path; -1 with errno set otherwise. A link
// is never followed (so nothing is made or opened at its target), a FIFO or a device never opened.
int OpenLockFile(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      errno = EINVAL;
      return -1;
    }
  } else if (errno != ENOENT) {
    return -1;
  }
  // Close-on-exec: a browser the game opened must not keep the folder locked after the game.
  // Non-blocking: whatever replaced the file since the look above must not hang the start.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
  // A lock file another user made can still be locked through a read-only descriptor.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = open(path.c_str(), O_RDONLY | flags);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

SaveFolderLock::Result SaveFolderLock::Take(const std::string& folder, int* errorNumber) {
  Release();
  const std::string dir = folder.empty() ? std::string(".") : folder;
  auto fail = [this, errorNumber](Result result, int number) {
    Release();
    if (errorNumber) *errorNumber = number;
    return result;
  };
  // The folder itself is locked whatever stands at the lock file's name, so nothing put there
  // can turn the guard off. The link of a save folder that is one is followed: the save goes
  // through it too.
  folderFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return fail(Unavailable, errno);
  const int folderError = LockNow(folderFd);
  if (folderError == EWOULDBLOCK) return fail(Held, folderError);
  if (folderError != 0) {
    close(folderFd);
    folderFd = -1;
  }
  // The lock file as well, as earlier builds lock it alone, and for file systems that lock files
  // but not folders.
  fileFd = OpenLockFile(dir + "/" + kSaveLockFileName);
  const int fileError = fileFd < 0 ? errno : LockNow(fileFd);
  if (fileError == EWOULDBLOCK) return fail(Held, fileError);
  if (fileError != 0 && fileFd >= 0) {
    close(fileFd);
    fileFd = -1;
  }
  if (!Holds()) return fail(Unavailable, folderError != 0 ? folderError : fileError);
  if (errorNumber) *errorNumber = 0;
  return Taken;
}

void SaveFolderLock::Release() {
  for (int* fd : {&fileFd, &folderFd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

}  // namespace vortaline
