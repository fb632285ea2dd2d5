#include "engine/core/DataFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vortaline {
namespace {

std::string dataDirectory = ".";
std::string saveDirectory;

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The name in folder that equals name without regard to letter case, or name itself.
std::string MatchInFolder(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

bool MakeDirectories(const std::string& path) {
  std::string partial;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (!partial.empty() && !IsDirectory(partial) && mkdir(partial.c_str(), 0755) != 0 &&
          errno != EEXIST)
        return false;
    }
    if (i < path.size()) partial += path[i];
  }
  return true;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

}  // namespace

void InitDataDirectory(const char* argv0) {
  if (IsFile("clp/intro.clp")) {
    dataDirectory = ".";
    return;
  }
  if (const char* env = std::getenv("VORTALINE_DATA"); env && *env && IsDirectory(env)) {
    dataDirectory = env;
    return;
  }
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string self = n > 0 ? std::string(exe, static_cast<size_t>(n)) : (argv0 ? argv0 : "");
  size_t slash = self.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : self.substr(0, slash);
  // The build tree keeps the data in "data" beside the program; an installed program
  // (<prefix>/bin) finds it in <prefix>/share/vortaline.
  dataDirectory = ".";
  for (const char* place : {"/data", "/../share/vortaline"})
    if (IsFile(folder + place + "/clp/intro.clp")) {
      dataDirectory = folder + place;
      break;
    }
}

void SetDataDirectory(const std::string& dir) { dataDirectory = dir.empty() ? "." : dir; }

const std::string& DataDirectory() { return dataDirectory; }

std::string ResolveDataPath(const std::string& relative) {
  std::string path = relative;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (!path.empty() && path[0] == '/') return path;
  std::string exact = Join(dataDirectory, path);
  if (IsFile(exact)) return exact;
  // Walk the components, matching each without regard to case.
  std::string resolved = dataDirectory == "." ? "" : dataDirectory;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (!part.empty()) {
      std::string folder = resolved.empty() ? "." : resolved;
      std::string exactPart = Join(resolved, part);
      resolved = (IsFile(exactPart) || IsDirectory(exactPart)) ? exactPart
                                                               : Join(resolved, MatchInFolder(folder, part));
    }
    start = end + 1;
  }
  return IsFile(resolved) ? resolved : exact;
}

FILE* OpenDataFile(const char* relative, const char* mode) {
  if (!relative || !mode) return nullptr;
  return std::fopen(ResolveDataPath(relative).c_str(), mode);
}

FileRead ReadWholeFile(const std::string& path, std::vector<unsigned char>& out, size_t limit, int* errorNumber) {
  auto fail = [errorNumber](FileRead result, int number) {
    if (errorNumber) *errorNumber = number;
    return result;
  };
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(errno == ENOENT ? FileRead::Missing : FileRead::Unreadable, errno);
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > limit) {
    std::fclose(f);
    return fail(FileRead::TooLarge, EFBIG);
  }
  // Something that is not a plain file can grow while it is read: the limit holds there too.
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  size_t got;
  bool tooLarge = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (got > limit - bytes.size()) {
      tooLarge = true;
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  const int readError = std::ferror(f) ? errno : 0;
  std::fclose(f);
  if (tooLarge) return fail(FileRead::TooLarge, EFBIG);
  if (readError != 0) return fail(FileRead::Unreadable, readError);
  out.swap(bytes);
  if (errorNumber) *errorNumber = 0;
  return FileRead::Read;
}

bool ReadDataFile(const char* relative, std::vector<unsigned char>& out, size_t limit) {
  if (!relative) return false;
  return ReadWholeFile(ResolveDataPath(relative), out, limit) == FileRead::Read;
}

std::string SaveDirectory() {
  if (!saveDirectory.empty()) return saveDirectory;
  if (dataDirectory == "." && access(".", W_OK) == 0) return ".";
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.local/share";
  else
    return ".";
  std::string dir = base + "/vortaline";
  return MakeDirectories(dir) ? dir : ".";
}

void SetSaveDirectory(const std::string& dir) { saveDirectory = dir; }

namespace {

int writeFailureForTests = 0;

// Makes a finished rename last a crash: the folder's entry is on disk once this returns.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void SetWriteFailureForTests(int errorNumber) { writeFailureForTests = errorNumber; }

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, int* errorNumber) {
  const std::string temp = path + ".tmp";
  int failure = 0;
  auto note = [&failure](bool ok) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
    return ok;
  };
  errno = 0;
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!note(f != nullptr)) {
    if (errorNumber) *errorNumber = failure;
    return false;
  }
  bool ok = true;
  if (writeFailureForTests != 0) {
    errno = writeFailureForTests;
    ok = note(false);
  }
  ok = ok && note(size == 0 || std::fwrite(data, 1, size, f) == size);
  ok = note(std::fflush(f) == 0) && ok;
  ok = ok && note(fsync(fileno(f)) == 0);
  ok = note(std::fclose(f) == 0) && ok;
  ok = ok && note(std::rename(temp.c_str(), path.c_str()) == 0);
  if (ok)
    SyncFolderOf(path);
  else
    std::remove(temp.c_str());
  if (errorNumber) *errorNumber = ok ? 0 : failure;
  return ok;
}

void RemoveStaleTemporary(const std::string& path) {
  const std::string temp = path + ".tmp";
  struct stat st;
  if (lstat(temp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) std::remove(temp.c_str());
}

std::string SetAsideFile(const std::string& path, int keep, int* errorNumber) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string prefix = base + ".damaged-";

  char stamp[32];
  const time_t now = time(nullptr);
  struct tm utc;
  gmtime_r(&now, &utc);
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  // The stamp sorts by time; a second one within the same second gets a number.
  std::string target = path + ".damaged-" + stamp;
  for (int n = 2; access(target.c_str(), F_OK) == 0 && n < 1000; ++n)
    target = path + ".damaged-" + stamp + "-" + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    if (errorNumber) *errorNumber = errno;
    return "";
  }
  SyncFolderOf(path);
  if (errorNumber) *errorNumber = 0;

  std::vector<std::string> kept;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) kept.push_back(entry->d_name);
    closedir(dir);
  }
  std::sort(kept.begin(), kept.end());
  const size_t keepCount = keep > 0 ? static_cast<size_t>(keep) : 0;
  for (size_t k = 0; k + keepCount < kept.size(); ++k) std::remove(Join(folder, kept[k]).c_str());
  return target;
}

}  // namespace vortaline
