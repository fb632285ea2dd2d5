// Parser of the clip manifest.
#include "tools/assetgen/Manifest.h"

#include "tools/assetgen/TableRows.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace assetgen {
namespace {

// strtol with base 0 also takes 0x hex and leading-zero octal ("0x10" gives 16, "010" gives 8);
// empty text, trailing characters ("12a") and values outside the 32-bit int range fail.
bool ToInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 0);
  if (*end != 0 || v < -0x7FFFFFFFL || v > 0x7FFFFFFFL) return false;
  value = int(v);
  return true;
}

// Only these four words are accepted, mapped to the numeric picture types 0, 4, 10 and 26; any
// other word fails the row.
bool ParseType(const std::string& text, int& type) {
  if (text == "raw") type = 0;
  else if (text == "alpha") type = 4;
  else if (text == "jpeg") type = 10;
  else if (text == "jpega") type = 26;
  else return false;
  return true;
}

// "loop" and "stop" set only the action, leaving both parameters at the row's defaults of 0.
bool ParseLast(const std::string& text, ManifestRow& row) {
  if (text == "loop") row.lastAction = 0;
  else if (text == "stop") row.lastAction = 1;
  else if (text == "jump5") { row.lastAction = 3; row.lastParam1 = 5; row.lastParam2 = -1; }
  else return false;
  return true;
}

// A row has exactly 11 fields in fixed order: file, look, arg, width, height, type, pictures,
// frame counts, colour key, offsets word, last action.
bool ParseRow(const std::vector<std::string>& f, ManifestRow& row) {
  if (f.size() != 11) return false;
  row.file = f[0];
  row.look = f[1];
  row.arg = f[2];
  if (!ToInt(f[3], row.width) || !ToInt(f[4], row.height) || !ParseType(f[5], row.type) ||
      !ToInt(f[6], row.pictures) || !ToInt(f[8], row.colourKey) || !ParseLast(f[10], row))
    return false;
  // An empty field gives no counts, and the final frames check then fails the row; an empty part
  // such as in "3,,4" fails ToInt.
  for (const std::string& count : Split(f[7], ',')) {
    int n = 0;
    if (!ToInt(count, n) || n < 1) return false;
    row.frames.push_back(n);
  }
  if (f[9] != "zero" && f[9] != "any") return false;
  row.zeroOffsets = f[9] == "zero";
  return !row.frames.empty() && row.width > 0 && row.height > 0 && row.pictures > 0;
}

}  // namespace

// Rows are cleared first and appended as they parse, so on failure rows keeps the lines before the
// bad one; numbers count skipped lines, naming the file's real line.
bool ParseManifest(const std::string& text, std::vector<ManifestRow>& rows, std::string& error) {
  rows.clear();
  return ForEachTableRow(text, [&](int number, const std::vector<std::string>& fields) {
    ManifestRow row;
    if (!ParseRow(fields, row)) {
      error = "manifest line " + std::to_string(number) + " is malformed";
      return false;
    }
    rows.push_back(row);
    return true;
  });
}

// The whole file is read in binary mode; CR line ends are stripped by the table reader.
bool LoadManifest(const std::string& path, std::vector<ManifestRow>& rows, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseManifest(text.str(), rows, error);
}

}  // namespace assetgen
