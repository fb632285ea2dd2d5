// The tab-separated tables under assets/: blank lines and lines starting with '#' are skipped,
// Windows line ends are tolerated.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Splits a line at every separator; an empty line gives no parts.
std::vector<std::string> Split(const std::string& line, char separator);

// Calls row(line number, fields) for each table row, stopping at the first false; returns
// whether every row was taken.
bool ForEachTableRow(const std::string& text,
                     const std::function<bool(int number, const std::vector<std::string>& fields)>& row);

}  // namespace assetgen
