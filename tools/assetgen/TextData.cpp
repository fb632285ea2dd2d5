// Settings rows to configuration-store text, and help text clean-up.
#include "tools/assetgen/TextData.h"

#include <cstdlib>
#include <vector>

#include "engine/config/OConfig.h"
#include "tools/assetgen/TableRows.h"

namespace assetgen {

bool BuildSettingsText(const std::string& source, std::string& text, std::string& error) {
  vortaline::OConfig config;
  // Only the first-start clearing reads it; 13 covers both boards.
  config.SetInt("Size", 13);
  bool ok = ForEachTableRow(source, [&](int number, const std::vector<std::string>& f) {
    if (f.size() != 4 || f[3].empty()) {
      error = "settings line " + std::to_string(number) + " is malformed";
      return false;
    }
    const std::string key = f[0] + f[1] + "." + f[2];
    if (f[3][0] == '[') {
      // Lists are stored as their bracketed text; the store has no list writer.
      if (f[3].back() != ']') {
        error = "settings line " + std::to_string(number) + ": unclosed list";
        return false;
      }
      config.values[key] = f[3];
      return true;
    }
    char* end = nullptr;
    const long value = std::strtol(f[3].c_str(), &end, 10);
    if (*end != 0 || value < -0x7FFFFFFFL || value > 0x7FFFFFFFL) {
      error = "settings line " + std::to_string(number) + ": not a number";
      return false;
    }
    config.SetInt(key.c_str(), int(value));
    return true;
  });
  if (!ok) return false;
  text = config.SaveToString();
  if (text.empty() || text.back() != '\n') text += '\n';
  return true;
}

std::string BuildHelpText(const std::string& source) {
  std::string text;
  text.reserve(source.size());
  for (char c : source)
    if (c != '\r') text += c;
  return text;
}

}  // namespace assetgen
