/*
 * Breaks table text into lines and lines into tab fields, passing each line that is neither blank
 * nor a '#' comment to the caller's callback with its 1-based line number.
 */
#include "tools/assetgen/TableRows.h"

#include <sstream>

namespace assetgen {

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

bool ForEachTableRow(const std::string& text,
                     const std::function<bool(int number, const std::vector<std::string>& fields)>& row) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!row(number, Split(line, '\t'))) return false;
  }
  return true;
}

}  // namespace assetgen
