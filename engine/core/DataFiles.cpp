#include "engine/core/DataFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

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

// "." is the data directory both when the working folder holds the data and when the data was
// found nowhere; only the first makes it the place for the save.
bool WorkingFolderHoldsData() { return IsFile("clp/intro.clp"); }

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
      if (!partial.empty() && !IsDirectory(partial) && mkdir(partial.c_str(), 0700) != 0 &&
          errno != EEXIST)
        return false;
    }
    if (i < path.size()) partial += path[i];
  }
  return true;
}

// The folder that holds path ("." for a bare name) and the name within it.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names in folder that start with prefix, in the order the folder lists them.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir))
      if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) names.push_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Opens path for reading when it is a regular file; -1 with errno set otherwise. O_NONBLOCK lets
// the open of a FIFO or a device return at once, so it is refused instead of waited on.
// status (when given) gets what fstat said of it.
int OpenRegularFile(const std::string& path, bool* notAFile, struct stat* status = nullptr) {
  *notAFile = false;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat own;
  struct stat& st = status ? *status : own;
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    *notAFile = true;
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Each data file passed over (one that is no regular file, one a reader's cap refused) is named
// on stderr: silence would hide someone's mistake. Each name once, and only the first few of each
// kind: a help text can name thousands of pictures.
void TellOnce(std::set<std::string>& named, const std::string& path, const std::string& line, const char* more) {
  constexpr size_t kMostNamed = 20;
  if (named.size() > kMostNamed || !named.insert(path).second) return;
  if (named.size() > kMostNamed) {
    std::fprintf(stderr, "Vortaline: %s\n", more);
    return;
  }
  std::fprintf(stderr, "Vortaline: the data file %s %s\n", path.c_str(), line.c_str());
}

void TellNotAFile(const std::string& path) {
  static std::set<std::string> named;
  TellOnce(named, path, "is not a regular file (a folder, a FIFO or a device); it is passed over",
           "more data files are not regular files; they are passed over unnamed");
}

// A size in the unit it was given in.
std::string BytesText(size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// The files refused at a cap named so far.
std::set<std::string>& RefusedNamed() {
  static std::set<std::string> named;
  return named;
}

}  // namespace

void TellRefused(const std::string& path, const std::string& cap) {
  TellOnce(RefusedNamed(), path, "is refused at a cap: " + cap, "more data files are refused at caps; they go unnamed");
}

void ForgetRefusedFiles() { RefusedNamed().clear(); }

void InitDataDirectory(const char* argv0) {
  if (WorkingFolderHoldsData()) {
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

FILE* OpenDataFile(const char* relative, const char* mode, std::string* resolved) {
  if (!relative || !mode) return nullptr;
  const std::string path = ResolveDataPath(relative);
  if (resolved) *resolved = path;
  if (mode[0] != 'r' || std::strchr(mode, '+')) return std::fopen(path.c_str(), mode);
  bool notAFile = false;
  const int fd = OpenRegularFile(path, &notAFile);
  if (fd < 0) {
    if (notAFile) TellNotAFile(path);
    return nullptr;
  }
  FILE* f = fdopen(fd, mode);
  if (!f) close(fd);
  return f;
}

FileRead ReadWholeFile(const std::string& path, std::vector<unsigned char>& out, size_t limit, int* errorNumber) {
  auto fail = [errorNumber](FileRead result, int number) {
    if (errorNumber) *errorNumber = number;
    return result;
  };
  bool notAFile = false;
  struct stat st;
  const int fd = OpenRegularFile(path, &notAFile, &st);
  if (fd < 0) {
    if (notAFile) return fail(FileRead::NotAFile, errno);
    return fail(errno == ENOENT ? FileRead::Missing : FileRead::Unreadable, errno);
  }
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    const int error = errno;
    close(fd);
    return fail(FileRead::Unreadable, error);
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    std::fclose(f);
    return fail(FileRead::TooLarge, EFBIG);
  }
  // A file can grow while it is read: the limit holds there too.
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
  const std::string path = ResolveDataPath(relative);
  const FileRead read = ReadWholeFile(path, out, limit);
  if (read == FileRead::NotAFile) TellNotAFile(path);
  if (read == FileRead::TooLarge) TellRefused(path, "over " + BytesText(limit) + ", the most its reader takes");
  return read == FileRead::Read;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return "";
}

std::string SaveDirectory() {
  if (!saveDirectory.empty()) return saveDirectory;
  if (dataDirectory == "." && WorkingFolderHoldsData() && access(".", W_OK) == 0) return ".";
  // Relative values are ignored, as the base-directory rules ask: they would name a folder
  // below wherever the game happened to be started.
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return "";
    base = home + "/.local/share";
  }
  std::string dir = Join(base, "vortaline");
  return MakeDirectories(dir) ? dir : "";
}

void SetSaveDirectory(const std::string& dir) { saveDirectory = dir; }

namespace {

int writeFailureForTests = 0;
void (*temporaryNameHookForTests)(const std::string& name) = nullptr;

// Makes a finished rename last a crash: the folder's entry is on disk once this returns.
void SyncFolderOf(const std::string& path) {
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void SetWriteFailureForTests(int errorNumber) { writeFailureForTests = errorNumber; }

void SetTemporaryNameHookForTests(void (*hook)(const std::string& name)) { temporaryNameHookForTests = hook; }

namespace {

// Temporary files are path + this + six letters or digits.
constexpr const char kTemporaryMark[] = ".tmp-";

// Creates a new temporary file beside path under a name nobody holds; never opens anything
// already there (a planted link or file, a stale one of a crashed run). -1 with errno set.
int CreateTemporary(const std::string& path, std::string& temp) {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static unsigned long long counter = 0;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long state = (static_cast<unsigned long long>(now.tv_nsec) << 20) ^
                             static_cast<unsigned long long>(now.tv_sec) ^
                             (static_cast<unsigned long long>(getpid()) << 40) ^ ++counter;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + kTemporaryMark;
    for (int k = 0; k < 6; ++k) {
      state = state * 6364136223846793005ULL + 1442695040888963407ULL;
      temp += letters[(state >> 33) % (sizeof letters - 1)];
    }
    if (temporaryNameHookForTests) temporaryNameHookForTests(temp);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, int* errorNumber) {
  int failure = 0;
  auto note = [&failure](bool ok) {
    if (!ok && failure == 0) failure = errno != 0 ? errno : EIO;
    return ok;
  };
  errno = 0;
  std::string temp;
  const int fd = CreateTemporary(path, temp);
  if (!note(fd >= 0)) {
    if (errorNumber) *errorNumber = failure;
    return false;
  }
  bool ok = true;
  if (writeFailureForTests != 0) {
    errno = writeFailureForTests;
    ok = note(false);
  }
  const char* bytes = static_cast<const char*>(data);
  for (size_t done = 0; ok && done < size;) {
    const ssize_t wrote = write(fd, bytes + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (!note(wrote > 0)) ok = false;
    else done += static_cast<size_t>(wrote);
  }
  ok = ok && note(fsync(fd) == 0);
  ok = note(close(fd) == 0) && ok;
  ok = ok && note(std::rename(temp.c_str(), path.c_str()) == 0);
  if (ok)
    SyncFolderOf(path);
  else
    unlink(temp.c_str());
  if (errorNumber) *errorNumber = ok ? 0 : failure;
  return ok;
}

void RemoveStaleTemporary(const std::string& path) {
  const std::string folder = FolderOf(path);
  // Earlier builds named theirs path + ".tmp".
  const std::string old = NameOf(path) + ".tmp";
  const std::string prefix = NameOf(path) + kTemporaryMark;
  for (const std::string& name : NamesStartingWith(folder, old)) {
    if (name != old && !(name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)) continue;
    const std::string full = Join(folder, name);
    struct stat st;
    if (lstat(full.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) unlink(full.c_str());
  }
}

std::string SetAsideFile(const std::string& path, int keep, int* errorNumber) {
  const std::string folder = FolderOf(path);
  const std::string prefix = NameOf(path) + ".damaged-";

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

  // The oldest by modification time go first: the stamps in the names need not be in order (a
  // clock set back, files copied in). The file just moved aside always stays.
  const std::string moved = NameOf(target);
  struct Kept {
    struct timespec time;
    std::string name;
  };
  std::vector<Kept> others;
  for (const std::string& name : NamesStartingWith(folder, prefix)) {
    struct stat st;
    if (name != moved && lstat(Join(folder, name).c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
      others.push_back({st.st_mtim, name});
  }
  std::sort(others.begin(), others.end(), [](const Kept& a, const Kept& b) {
    if (a.time.tv_sec != b.time.tv_sec) return a.time.tv_sec < b.time.tv_sec;
    if (a.time.tv_nsec != b.time.tv_nsec) return a.time.tv_nsec < b.time.tv_nsec;
    return a.name < b.name;
  });
  const size_t keepOthers = keep > 1 ? static_cast<size_t>(keep - 1) : 0;
  for (size_t k = 0; k + keepOthers < others.size(); ++k) unlink(Join(folder, others[k].name).c_str());
  return target;
}

}  // namespace vortaline
