// vortaline-data: enciphers a text into a data file container, deciphers one, or checks one,
// with the key of the file kind named on the command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/DataFiles.h"
#include "engine/crypto/EncipheredFile.h"
#include "engine/crypto/Keys.h"

namespace {

// Pairs the key name given on the command line with the key bytes and their length.
struct NamedKey {
  const char* name;
  const char* key;
  int length;
};

// Three kinds of key; per the usage text, "main" also serves Vortal.dat and the demo files.
const NamedKey kKeys[] = {
    {"main", vortaline::kDataFileKey, vortaline::kDataFileKeyLength},
    {"help", vortaline::kHelpFileKey, vortaline::kHelpFileKeyLength},
    {"clip", vortaline::kClipPictureKey, vortaline::kClipPictureKeyLength},
};

// Exit status 2 marks a command-line mistake, apart from 1 for a file that cannot be read, written
// or deciphered.
int Usage() {
  std::fprintf(stderr,
               "usage: vortaline-data encode <key> <in> <out>   encipher a text file\n"
               "       vortaline-data decode <key> <in> <out>   decipher and check a data file\n"
               "       vortaline-data check <key> <file>        check a data file's framing and checksum\n"
               "keys: main (main.dat, Vortal.dat, demo files), help (help.dat), clip (clip pictures)\n");
  return 2;
}

// Exact, case-sensitive match; the message is printed here, so callers only return 2 on null.
const NamedKey* FindKey(const char* name) {
  for (const NamedKey& key : kKeys)
    if (std::strcmp(key.name, name) == 0) return &key;
  std::fprintf(stderr, "vortaline-data: unknown key \"%s\" (main, help or clip)\n", name);
  return nullptr;
}

// The file's bytes exactly as they are at path, relative to the working directory.
bool ReadFile(const char* path, std::vector<unsigned char>& bytes) {
  // Reads in 64 KiB chunks, appending to bytes; an empty file gives true with no bytes, and a read
  // error gives false.
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  unsigned char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// Every byte read, NUL included, goes into the text unchanged before it is enciphered.
int Encode(const NamedKey& key, const char* in, const char* out) {
  std::vector<unsigned char> bytes;
  if (!ReadFile(in, bytes)) {
    std::fprintf(stderr, "vortaline-data: cannot read %s\n", in);
    return 1;
  }
  std::string text(bytes.begin(), bytes.end());
  if (!vortaline::WriteEncipheredFile(out, &text, key.key, key.length)) {
    std::fprintf(stderr, "vortaline-data: cannot write %s\n", out);
    return 1;
  }
  return 0;
}

// Deciphers path; on failure says why. out may be null (check only).
int Decipher(const NamedKey& key, const char* path, std::string* text) {
  // An unreadable file is reported with the container's own description, so it reads like the
  // deciphering errors.
  std::vector<unsigned char> bytes;
  if (!ReadFile(path, bytes)) {
    std::fprintf(stderr, "vortaline-data: %s: %s\n", path,
                 vortaline::DescribeContainerError(vortaline::ContainerError::Unreadable));
    return 1;
  }
  vortaline::ContainerError error = vortaline::ContainerError::None;
  // On failure DecipherContainer sets error to the reason, which is printed after the path.
  if (!vortaline::DecipherContainer(bytes.data(), bytes.size(), text, key.key, key.length, &error)) {
    std::fprintf(stderr, "vortaline-data: %s: %s\n", path, vortaline::DescribeContainerError(error));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  // encode and decode need exactly three operands; any other count falls through to the usage.
  if ((command == "encode" || command == "decode") && argc == 5) {
    const NamedKey* key = FindKey(argv[2]);
    if (!key) return 2;
    if (command == "encode") return Encode(*key, argv[3], argv[4]);
    std::string text;
    if (int result = Decipher(*key, argv[3], &text)) return result;
    // The deciphered text is written whole through WriteFileAtomically.
    if (!vortaline::WriteFileAtomically(argv[4], text.data(), text.size())) {
      std::fprintf(stderr, "vortaline-data: cannot write %s\n", argv[4]);
      return 1;
    }
    return 0;
  }
  // check deciphers the file as decode does, but only prints the text's size.
  if (command == "check" && argc == 4) {
    const NamedKey* key = FindKey(argv[2]);
    if (!key) return 2;
    std::string text;
    if (int result = Decipher(*key, argv[3], &text)) return result;
    std::printf("%s: ok, %zu bytes of text\n", argv[3], text.size());
    return 0;
  }
  return Usage();
}
