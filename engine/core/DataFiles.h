// Where the program finds its data and keeps its save file, and the one way data files are opened.
// Data paths are relative and written the Windows way ("clp\\x.clp", any letter case).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vortaline {

// Chooses the data directory: the working directory when it holds "clp/intro.clp", else the
// VORTALINE_DATA environment directory, else "data" beside the executable, else the installed
// "../share/vortaline" beside it (argv0 may be null).
void InitDataDirectory(const char* argv0);
// Sets the data directory outright (tests).
void SetDataDirectory(const std::string& dir);
const std::string& DataDirectory();

// Full path of a relative data path: backslashes become slashes; when the exact name is missing,
// each component falls back to a case-insensitive match in its folder. Returns the exact join
// when nothing matches. Absolute paths are kept as they are.
std::string ResolveDataPath(const std::string& relative);

// fopen of ResolveDataPath; null when missing. Opened for reading, anything but a regular file (a
// folder, a FIFO, a device) gives null at once, and its name on stderr. resolved (when given) gets
// the path opened, for the reader to name the file by.
FILE* OpenDataFile(const char* relative, const char* mode, std::string* resolved = nullptr);

// Names on stderr the data file at path (resolved) that a reader refused at one of its caps, with
// that cap ("over 128 KiB, the most its reader takes"), as a file that is no regular file is
// named: each name once, and only the first few.
void TellRefused(const std::string& path, const std::string& cap);
// For tests that see many refusals in one process: each file may be named again, and the first
// few are counted afresh.
void ForgetRefusedFiles();

// What reading a whole file came to.
enum class FileRead {
  Read,        // out holds the whole file
  Missing,     // nothing of that name
  Unreadable,  // there, but it cannot be opened or read (errno tells why)
  TooLarge,    // larger than the limit; refused before it was read whole
  NotAFile,    // a folder, a FIFO, a device: refused without reading from it
};

// Reads the whole file at path (taken as it is) into out, which is left alone unless the result
// is Read. A file larger than limit is refused without reading it whole. errorNumber (when given)
// gets the errno of a failure, EFBIG for one too large.
FileRead ReadWholeFile(const std::string& path, std::vector<unsigned char>& out, size_t limit,
                       int* errorNumber = nullptr);

// Reads a whole data file; false when it cannot be opened or read, or is larger than limit. One
// that is no regular file, or larger than limit, is named on stderr, as OpenDataFile does.
bool ReadDataFile(const char* relative, std::vector<unsigned char>& out, size_t limit = SIZE_MAX);

// The home folder: HOME when it is absolute, else the password database's entry; empty when
// neither has one.
std::string HomeFolder();

// Directory of the save file: the working directory when it holds the data and is writable,
// else $XDG_DATA_HOME/vortaline (default ~/.local/share/vortaline, the home folder from the
// password database when HOME is unset), created on demand. Relative values of either variable
// are ignored. Empty when no such folder can be had: nothing is to be saved then.
std::string SaveDirectory();
// Sets the save directory outright (tests).
void SetSaveDirectory(const std::string& dir);

// Writes bytes to path through a new temporary file in the same folder (path + ".tmp-" and six
// letters, created mode 0600, never one that already exists), renamed over the target once every
// write and the flush succeeded, then syncs the folder so the rename lasts; the old file stays
// untouched on any failure, and errorNumber (when given) gets the errno.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, int* errorNumber = nullptr);

// Removes the temporary files writes of path left behind when killed before their rename.
void RemoveStaleTemporary(const std::string& path);

// Moves the file at path aside under a name of its own in the same folder (path + ".damaged-" and
// the time, with a number when that is taken) and keeps at most keep such files, the oldest
// dropped by modification time, never the one just moved. Returns the new name; empty
// (errorNumber set) when the file could not be moved.
std::string SetAsideFile(const std::string& path, int keep, int* errorNumber = nullptr);

// Tests: makes every WriteFileAtomically fail after creating its temporary file, as a full disk
// does, with the given errno; 0 ends it.
void SetWriteFailureForTests(int errorNumber);
// Tests: calls hook with each temporary name WriteFileAtomically picks, before it is created, as
// if someone took the name just then; null ends it.
void SetTemporaryNameHookForTests(void (*hook)(const std::string& name));

}  // namespace vortaline
