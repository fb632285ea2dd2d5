// Where the program finds its data and keeps its save file, and the one way data files are opened.
// Data paths are relative and written the Windows way ("clp\\x.clp", any letter case).
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace vortaline {

// Chooses the data directory: the working directory when it holds "clp/intro.clp", else the
// VORTALINE_DATA environment directory, else "data" beside the executable (argv0 may be null).
void InitDataDirectory(const char* argv0);
// Sets the data directory outright (tests).
void SetDataDirectory(const std::string& dir);
const std::string& DataDirectory();

// Full path of a relative data path: backslashes become slashes; when the exact name is missing,
// each component falls back to a case-insensitive match in its folder. Returns the exact join
// when nothing matches. Absolute paths are kept as they are.
std::string ResolveDataPath(const std::string& relative);

// fopen of ResolveDataPath; null when missing.
FILE* OpenDataFile(const char* relative, const char* mode);

// Reads a whole data file; false when it cannot be opened or read.
bool ReadDataFile(const char* relative, std::vector<unsigned char>& out);

// Directory of the save file: the data directory when it is the working directory and
// writable, else $XDG_DATA_HOME/vortaline (default ~/.local/share/vortaline), created on demand.
std::string SaveDirectory();
// Sets the save directory outright (tests).
void SetSaveDirectory(const std::string& dir);

// Writes bytes to path through a temporary file in the same folder, renamed over the target once
// every write and the flush succeeded; the old file stays untouched on any failure.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

}  // namespace vortaline
