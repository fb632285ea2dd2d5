// Parser and writer of the settings text. The parser walks the text once by position and keeps
// the quirks the stored files were made with (see Parse and SkipSpace).
#include "engine/config/OConfig.h"

#include <climits>
#include <cstdint>

namespace vortaline {
namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// atol on a 32-bit long: white space, an optional sign, digits; an overflow clamps to the range.
int ReadDecimal(const char* s, const char* end) {
  while (s < end && IsCSpace(*s)) ++s;
  bool negative = false;
  if (s < end && (*s == '+' || *s == '-')) negative = *s++ == '-';
  int64_t value = 0;
  for (; s < end && *s >= '0' && *s <= '9'; ++s) {
    value = value * 10 + (*s - '0');
    if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The stored text without its first and last character; a value too short to have both is empty.
std::string Inner(const std::string& stored) {
  return stored.size() < 2 ? std::string() : stored.substr(1, stored.size() - 2);
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = key.find('.', start);
    if (dot == std::string::npos) {
      parts.push_back(key.substr(start));
      return parts;
    }
    parts.push_back(key.substr(start, dot - start));
    start = dot + 1;
  }
}

}  // namespace

int OConfig::Parse(const char* source) {
  text = source ? source : "";
  values.clear();
  prefix.clear();
  position = 0;
  return ParseText();
}

int OConfig::ParseText() {
  for (;;) {
    if (AtEnd()) {
      failed = 0;
      return 0;
    }
    std::string name = ReadName();
    // The text ends inside a statement. This also makes a text whose very last character is a
    // closing brace an error, although everything before it was stored; stored files rely only
    // on the values, and the writer always ends with a line feed.
    if (AtEnd() && !name.empty()) {
      failed = 1;
      return 1;
    }
    if (name.empty()) {
      failed = 0;
      return 0;
    }
    if (name == "}") {
      if (prefix.empty()) {
        failed = 1;
        return 1;
      }
      size_t dot = prefix.rfind('.', prefix.size() - 2);
      prefix.erase(dot == std::string::npos ? 0 : dot + 1);
      continue;
    }
    int kind = ReadAssign();
    if (kind == 3 || AtEnd()) {
      failed = 1;
      return 1;
    }
    if (kind == 0) {
      prefix += name + ".";
      continue;
    }
    std::string value;
    if (kind == 1) {
      value = ReadListBlock();
      // A list block is never complete at the very end of the text; the writer never makes one.
      if (AtEnd() && !value.empty()) {
        failed = 1;
        return 1;
      }
    } else {
      value = ReadValue();
      if (AtEnd() && value.empty()) {
        failed = 1;
        return 1;
      }
    }
    values[prefix + name] = value;
  }
}

bool OConfig::IsSpace(char c) { return c == '\0' || c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Passes white space and "//" comments, but never the text's last character: a text ending in
// white space then yields an empty name, which ends the parse.
void OConfig::SkipSpace() {
  while (position + 1 < text.size()) {
    char c = text[position];
    if (IsSpace(c)) {
      ++position;
    } else if (c == '/' && text[position + 1] == '/') {
      size_t lineEnd = text.find('\n', position + 2);
      if (lineEnd == std::string::npos) {
        position = text.size();
        return;
      }
      position = lineEnd;
    } else {
      return;
    }
  }
}

std::string OConfig::ReadName() {
  SkipSpace();
  std::string name;
  while (!AtEnd()) {
    char c = text[position];
    if (IsSpace(c) || c == '=') break;
    name += c;
    ++position;
    if (c == '}' && name.size() == 1) break;
  }
  return name;
}

// 0 block, 1 list block, 2 plain value, 3 no "=".
int OConfig::ReadAssign() {
  SkipSpace();
  if (AtEnd() || text[position] != '=') return 3;
  ++position;
  SkipSpace();
  if (AtEnd() || text[position] != '{') return 2;
  size_t afterBrace = ++position;
  SkipSpace();
  if (!AtEnd() && text[position] == '[') return 1;
  position = afterBrace;
  return 0;
}

std::string OConfig::ReadValue() {
  SkipSpace();
  std::string value;
  if (AtEnd()) return value;
  enum { Bare, Bracketed, Quoted } form = Bare;
  char first = text[position];
  if (first == '[') form = Bracketed;
  if (first == '"') form = Quoted;
  value += first;
  ++position;
  for (; !AtEnd(); ++position) {
    char c = text[position];
    if (form == Bracketed && c == ']') {
      ++position;
      break;
    }
    if (form == Quoted && c == '"' && text[position - 1] != '\\') {
      ++position;
      break;
    }
    if (form == Bare && (IsSpace(c) || c == '}')) break;
    value += c;
    // A pair of backslashes is spent: blank both out in our copy so the second one cannot
    // escape a quote after it. The value keeps them.
    if (form == Quoted && c == '\\' && text[position - 1] == '\\') text[position] = text[position - 1] = '$';
  }
  if (form == Bracketed) value += ']';
  if (form == Quoted) value += '"';
  return value;
}

// At the "[" of "{ [..] [..] }": keeps every bracketed group, drops the rest and comments.
std::string OConfig::ReadListBlock() {
  std::string value = "{";
  bool inside = false;
  while (!AtEnd()) {
    char c = text[position];
    if (inside) {
      value += c;
      if (c == ']') inside = false;
      ++position;
    } else if (c == '}') {
      ++position;
      break;
    } else if (c == '/' && position + 1 < text.size() && text[position + 1] == '/') {
      size_t lineEnd = text.find('\n', position + 2);
      position = lineEnd == std::string::npos ? text.size() : lineEnd;
    } else {
      if (c == '[') {
        inside = true;
        value += c;
      }
      ++position;
    }
  }
  value += '}';
  return value;
}

int OConfig::GetInt(const char* key, int defaultValue) {
  auto found = values.find(key ? key : "");
  if (found == values.end()) {
    failed = 1;
    return defaultValue;
  }
  failed = 0;
  const std::string& stored = found->second;
  const char* begin = stored.data();
  const char* end = begin + stored.size();
  if (stored.compare(0, 2, "0x") == 0) {
    // As reading "%x" into an int: values above 0x7FFFFFFF come out negative.
    uint64_t value = 0;
    const char* s = begin + 2;
    if (s == end || HexDigit(*s) < 0) return defaultValue;
    for (; s < end && HexDigit(*s) >= 0; ++s) {
      value = value * 16 + static_cast<uint64_t>(HexDigit(*s));
      if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
    }
    return static_cast<int>(static_cast<uint32_t>(value));
  }
  return ReadDecimal(begin, end);
}

std::vector<int> OConfig::GetIntList(const char* key, char separator) {
  std::vector<int> list;
  auto found = values.find(key ? key : "");
  if (found == values.end()) {
    failed = 1;
    return list;
  }
  failed = 0;
  std::string inner = Inner(found->second) + separator;
  size_t start = 0;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != separator) continue;
    if (i > start) list.push_back(ReadDecimal(inner.data() + start, inner.data() + i));
    start = i + 1;
  }
  return list;
}

std::string OConfig::GetString(const char* key, const char* defaultValue) {
  auto found = values.find(key ? key : "");
  if (found == values.end()) {
    failed = 1;
    return defaultValue ? defaultValue : "";
  }
  failed = 0;
  std::string inner = Inner(found->second);
  std::string decoded;
  for (size_t i = 0; i < inner.size(); ++i) {
    char c = inner[i];
    if (c == '\\' && i + 1 < inner.size()) {
      char next = inner[i + 1];
      bool escape = true;
      char plain = next;
      switch (next) {
        case 'n': plain = '\n'; break;
        case '0': plain = '\0'; break;
        case 't': plain = '\t'; break;
        case '"': case '\\': break;
        default: escape = false;  // the backslash stays; the next character is read normally
      }
      if (escape) {
        if (plain == '\0') break;  // a decoded zero ends the string
        decoded += plain;
        ++i;
        continue;
      }
    }
    decoded += c;
  }
  return decoded;
}

void OConfig::SetInt(const char* key, int value) { values[key ? key : ""] = std::to_string(value); }

void OConfig::SetString(const char* key, const std::string& value) {
  std::string stored = "\"";
  for (char c : value) {
    switch (c) {
      case '"': stored += "\\\""; break;
      case '\t': stored += "\\t"; break;
      case '\n': stored += "\\n"; break;
      case '\0': stored += "\\0"; break;
      case '\\': stored += "\\\\"; break;
      default: stored += c;
    }
  }
  stored += '"';
  values[key ? key : ""] = stored;
}

std::string OConfig::SaveToString() {
  std::string out;
  std::vector<std::string> previous;
  auto closeDownTo = [&](size_t depth) {
    for (size_t d = previous.size(); d-- > depth;) out += std::string(d, '\t') + "}\n";
  };
  for (const auto& [key, value] : values) {
    std::vector<std::string> path = SplitKey(key);
    std::string last = path.back();
    path.pop_back();
    size_t shared = 0;
    while (shared < path.size() && shared < previous.size() && path[shared] == previous[shared]) ++shared;
    closeDownTo(shared);
    for (size_t d = shared; d < path.size(); ++d) out += std::string(d, '\t') + path[d] + " = {\n";
    out += std::string(path.size(), '\t') + last + "=" + value + "\n";
    previous = path;
  }
  closeDownTo(0);
  failed = 0;
  return out;
}

}  // namespace vortaline
