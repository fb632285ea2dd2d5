// Settings rows to configuration-store text, and help text clean-up.
#include "tools/assetgen/TextData.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/config/OConfig.h"

namespace assetgen {

bool BuildSettingsText(const std::string& source, std::string& text, std::string& error) {
  vortaline::OConfig config;
  // Only the first-start clearing reads it; 13 covers both boards.
  config.SetInt("Size", 13);
  std::istringstream in(source);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string part; std::getline(fields, part, '\t');) f.push_back(part);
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
    } else {
      char* end = nullptr;
      const long value = std::strtol(f[3].c_str(), &end, 10);
      if (*end != 0 || value < -0x7FFFFFFFL || value > 0x7FFFFFFFL) {
        error = "settings line " + std::to_string(number) + ": not a number";
        return false;
      }
      config.SetInt(key.c_str(), int(value));
    }
  }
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
