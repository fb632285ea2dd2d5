#include "engine/core/DataFiles.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
  std::string beside = slash == std::string::npos ? "data" : self.substr(0, slash) + "/data";
  dataDirectory = IsDirectory(beside) ? beside : ".";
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

bool ReadDataFile(const char* relative, std::vector<unsigned char>& out) {
  FILE* f = OpenDataFile(relative, "rb");
  if (!f) return false;
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (ok) out.swap(bytes);
  return ok;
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

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace vortaline
