#include "engine/core/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vortaline {

SaveFolderLock::Result SaveFolderLock::Take(const std::string& folder, int* errorNumber) {
  Release();
  const std::string path = (folder.empty() ? std::string(".") : folder) + "/" + kSaveLockFileName;
  auto fail = [errorNumber](Result result, int number) {
    if (errorNumber) *errorNumber = number;
    return result;
  };
  // Close-on-exec: a browser the game opened must not keep the folder locked after the game.
  // Non-blocking: a hand-made FIFO in its place must not hang the start.
  const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int opened = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
  // A lock file another user made can still be locked through a read-only descriptor.
  if (opened < 0 && (errno == EACCES || errno == EROFS)) opened = open(path.c_str(), O_RDONLY | flags);
  if (opened < 0) return fail(Unavailable, errno);
  struct stat st;
  if (fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(opened);
    return fail(Unavailable, EINVAL);
  }
  int result;
  do
    result = flock(opened, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int number = errno;
    close(opened);
    return fail(number == EWOULDBLOCK ? Held : Unavailable, number);
  }
  fd = opened;
  return fail(Taken, 0);
}

void SaveFolderLock::Release() {
  if (fd < 0) return;
  close(fd);
  fd = -1;
}

}  // namespace vortaline
